#pragma once

#include <QString>

// What the program entry does to the database file "database.sqlite" and its empty template
// "void.sqlite", both in the working folder.
namespace DatabaseFileActions {

// Copies the template when the database is missing; a failed copy is left to the first data
// access to report.
void EnsureDatabase();

// Replaces the database by a copy of the template. The current database stays as it was unless
// its replacement is ready. Returns the reason of a failure, empty on success.
QString ReplaceWithTemplate();

// "-clear" and "-db-backup" destroy the election kept in "database.sqlite", so each of them, in
// this order: works only when the connection settings name that file (an election on a server or
// in another file would not be reached); asks for the administrator ("Senha do administrador");
// refuses while the election is running (started and not closed), read under the file's write
// lock, which is held until the copy is made; copies the database into programFolder/backup as
// "auto-<stamp>-database.sqlite" (a copy made earlier in the same minute is kept: the new one gets
// "-2", "-3"...); and only then replaces it by the template. Any refusal or failure leaves the
// database as it was. Without a database nothing can be lost: the template is copied at once.
// Each shows its outcome and returns true when done.
bool Clear(const QString& programFolder);
bool BackupAndReset(const QString& programFolder);

} // namespace DatabaseFileActions
