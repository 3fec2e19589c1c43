#pragma once

#include <QString>
#include <QStringList>

// The file work of the backup window, on the database "database.sqlite" of the working folder
// and the archive folder "backup". Failures are QuorvixError with a text for the user.
namespace Trelvane::BackupActions {

// Writes a consistent copy of the database as "backup/expo-<stamp>-database.sqlite" (a second
// export in the same minute gets "expo-<stamp>-2-database.sqlite"). Returns its path.
QString Export();

// Refuses, before anything changes, a file that may not replace the database: the database
// itself, or anything but a sound election database.
void CheckImportFile(const QString& chosen);

// Writes a consistent copy of the database as "backup/<stamp>-backup.sqlite" (a second one in
// the same minute gets "<stamp>-2-backup.sqlite"). Returns its path, empty when there is no
// database to copy.
QString SafetyCopy();

// Puts the chosen database in place of the current one in one step: on failure the current
// database stays as it was. The result is checked to read back as an election database; should
// it not, the error names the safety copy.
void ReplaceDatabase(const QString& chosen, const QString& safetyCopy);

// Copies "Apuracao.txt" and "Zeresima.txt" of the folder over "qxa" and "qxz"; a printout the
// folder lacks leaves the current one as it is. Returns the names restored.
QStringList RestorePrintouts(const QString& folder);

} // namespace Trelvane::BackupActions
