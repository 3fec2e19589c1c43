#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The names the shift form offers for its presiding officer and poll worker, from `mesario`.
namespace MesarioQueries {

struct OfficerNames {
    QStringList names;
    // After a failed read: what the form shows ("Sem conexão com banco de dados" and the
    // reason); the names are then empty. Empty after a good read.
    QString failure;
};

// The named officers of that role ("PRESIDENTE", "MESARIO") by name, on the form connection with
// a query owned by `owner`. A connection that cannot be made throws, as the form's query does.
OfficerNames ReadOfficerNames(QObject* owner, const QString& funcao);

} // namespace MesarioQueries
