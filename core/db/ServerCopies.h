#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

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

// Replaces the election tables of `server` by those of the election database `source`, in one
// transaction; booths are left holding no voter. Throws before anything changes when `source`
// is no sound election database. Returns what could not be done after the commit (identifier
// counters), for the log.
QStringList ImportFromFile(QSqlDatabase server, const QString& source);

// Empties the election tables of `server` and puts the rows of the template back (the
// administrator and the version row), in one transaction; identifier numbering starts again at
// 1 afterwards. Returns what could not be done after the commit, for the log.
QStringList ResetToTemplate(QSqlDatabase server, const QString& templateFile);

} // namespace ServerCopies
