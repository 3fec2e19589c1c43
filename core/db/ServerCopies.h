#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

// An election kept on a MariaDB server, copied to and from SQLite files in the template's
// schema: the same files an SQLite election's backups are, which "Importar", "Conferir
// apuração" and any SQLite reader open. Failures are QuorvixError with a text for the user; a
// failure changes nothing on the server and leaves no file behind.
namespace ServerCopies {

// "banco \"NOME\" do servidor HOST:PORTA", for the messages that say what was copied or changed.
QString Describe(const QSqlDatabase& server);

// Writes the election tables of `server`, read in one consistent snapshot, into the new SQLite
// file `destination` (which must not exist yet), made from the empty template `templateFile`.
// The file is written under a temporary name beside it, rebuilt, checked to read back as an
// election database, and only then takes its name.
void ExportToFile(QSqlDatabase server, const QString& templateFile, const QString& destination);

// What the election's own rules set right in the same transaction once its tables were replaced
// (booths holding no voter of an election that is gone): the core knows no table's rows.
using AfterReplace = std::function<void(QSqlDatabase)>;

// Replaces the election tables of `server` by those of the election database `source`, in one
// transaction, then runs `settle` in it. Throws before anything changes when `source`
// is no sound election database. Returns what could not be done after the commit (identifier
// counters), for the log.
QStringList ImportFromFile(QSqlDatabase server, const QString& source, const AfterReplace& settle);

// Empties the election tables of `server` and puts the rows of the template back (the
// administrator and the version row), then runs `settle`, in one transaction; identifier numbering
// starts again at 1 afterwards. Returns what could not be done after the commit, for the log.
QStringList ResetToTemplate(QSqlDatabase server, const QString& templateFile,
                            const AfterReplace& settle);

} // namespace ServerCopies
