#pragma once

#include <QList>
#include <QString>

class IQuery;

// How many voters of one class (SERIE) there are and how many of them voted. Votes themselves are
// not kept per class: a vote row holds no voter, so the secrecy of the ballot holds.
struct TClassTurnout {
    QString serie;
    qint64 eleitores = 0;
    qint64 votaram = 0;

    // "#0.00" with the decimal comma; "0,00" for a class without voters.
    QString Percentual() const;

    // Every class of the registered voters (those with a name, as the tally counts them), in
    // natural order ("2A" before "10A"), and a last row "Total".
    static QList<TClassTurnout> Read(IQuery& query);
};
