#pragma once

#include <QString>
#include <QStringList>

#include <QSqlDatabase>

// The file work of the backup window, on the election database the configuration names: the
// SQLite file "database.sqlite" of the working folder or, with MariaDB configured, the server's
// election tables; and the archive folder "backup". Failures are QuorvixError with a text for
// the user.
namespace Trelvane::BackupActions {

// The configuration names a MariaDB server (false without a configuration file).
bool ServerConfigured();

// Writes a consistent, rebuilt copy of the election as "backup/expo-<stamp>-database.sqlite" (a
// second export in the same minute gets "expo-<stamp>-2-database.sqlite"): the database file,
// or the server's tables in an SQLite file of the template's schema. Returns its path.
QString Export();
// What Export copies: the file's name, or the server's database (banco "X" do servidor H:P).
QString ExportSource();

// Refuses, before anything changes, a file that may not replace the database: the database
// itself, or anything but a sound election database.
void CheckImportFile(const QString& chosen);

// Writes a consistent copy of the database as "backup/<stamp>-backup.sqlite" (a second one in
// the same minute gets "<stamp>-2-backup.sqlite"). Returns its path, empty when there is no
// database to copy.
QString SafetyCopy();
// The same of the server's election tables, read through `server`.
QString ServerSafetyCopy(QSqlDatabase server);

// Replaces the server's election tables by those of the chosen file, in one transaction.
// Returns what could not be done after the commit, for the log.
QStringList LoadIntoServer(QSqlDatabase server, const QString& chosen);

// Puts the chosen database in place of the current one in one step: on failure the current
// database stays as it was. The result is checked to read back as an election database; should
// it not, the error names the safety copy.
void ReplaceDatabase(const QString& chosen, const QString& safetyCopy);

// Copies "Apuracao.txt" and "Zeresima.txt" of the folder over "qxa" and "qxz"; a printout the
// folder lacks leaves the current one as it is. Returns the names restored.
QStringList RestorePrintouts(const QString& folder);

} // namespace Trelvane::BackupActions
