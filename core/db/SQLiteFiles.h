#pragma once

#include <QString>
#include <QStringList>

// Whole-database copies of SQLite files that other processes may be writing at the same time.
// Every copy is a rebuilt file (VACUUM INTO), read in one committed state of the source, so a
// booth writing meanwhile never leaves a torn copy behind, and with every table laid out in key
// order, so no copy keeps the order in which votes were cast or voters marked. Failures are
// QuorvixError with the reason in Portuguese. Shared by the main program's "-db-backup" and the
// tools program; files are created owner-only.
namespace SQLiteFiles {

// The eight tables every election database has. The booth registry `cabines` is not among
// them: a database made before it is still sound, and gets it when a booth first opens.
QStringList ElectionTables();

// Copies the database `source` into the new file `destination`, which must not exist yet. The
// copy is written under a temporary name beside it and takes its name only once it reads back
// as a sound database, so a failed copy never carries the destination's name.
void CopyConsistent(const QString& source, const QString& destination);

// The last steps of a copy written under the temporary name `partial`: it takes the name
// `destination` only once it reads back as a sound election database (throws otherwise).
void PlaceCheckedCopy(const QString& partial, const QString& destination);
// A copy that failed leaves nothing behind.
void DiscardPartialCopy(const QString& partial);

// Replaces the content of the database `target` (created when missing) by that of `source`,
// rebuilt, in one transaction of `target`: a failure leaves `target` as it was. Needs its folder
// writable for the rebuilt file made beside it.
void Restore(const QString& source, const QString& target);

// Why `path` is not a sound election database (not SQLite, damaged, or without one of the
// eight tables); empty when it is one. The file is only read.
QString ElectionDatabaseProblem(const QString& path);

} // namespace SQLiteFiles
