#pragma once

#include <QString>
#include <QtGlobal>

class TQueryComponent;

// The voter questions and writes windows need of `eleitores` outside its registration form.
namespace EleitorQueries {

// The release station's lookup: the voters whose RA matches `ra` as a LIKE pattern (bound, so a
// quote matches itself) into `query` on the form connection, standing on the first. A failed read
// leaves no rows and returns what the station shows ("Sem conexão com banco de dados" and the
// reason); empty after a good read. A connection that cannot be made throws.
QString FindByRa(TQueryComponent& query, const QString& ra);

struct VoterBooth {
    QString votou;
    // The booth holding the voter; empty when none does.
    QString cabine;
};
// The voter's mark and the booth that took them, on the record connection. Errors throw.
VoterBooth ReadVoterBooth(qint32 voterId);

// Opens into `query`, on the form connection, the voter `voterId` while their mark is `status`
// (the booth asks for its held voter only while it is still released). Errors throw.
void OpenWithStatus(TQueryComponent& query, qint32 voterId, const QString& status);

// Empties the voter list in the caller's transaction on the record connection; returns the rows
// deleted. Errors throw.
int DeleteAll();

} // namespace EleitorQueries
