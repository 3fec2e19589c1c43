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

// Copies the database into programFolder/backup as "auto-<stamp>-database.sqlite" (a copy made
// earlier in the same minute is kept: the new one gets "-2", "-3"...), then replaces the database
// by the template. The database is deleted only once its copy is written. Shows the outcome.
// Returns true on success.
bool BackupAndReset(const QString& programFolder);

} // namespace DatabaseFileActions
