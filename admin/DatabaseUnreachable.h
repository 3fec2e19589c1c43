#pragma once

#include <QString>

// What the login says when the database the settings name cannot be used, and what it offers.
namespace DatabaseUnreachable {

// A SQLite file that is there but damaged (not a database, cut short, a table missing) gets its
// own message: where it is and how to bring a backup back; the file is left as it is. Anything
// else offers the settings dialog again, filled with the saved values.
void Report(const QString& reason);

// The message of a damaged database file at `path`, with the `problem` found.
QString DamagedText(const QString& path, const QString& problem);
// The message of any other failure, ending in the question whether to open the settings.
QString UnreachableText(const QString& reason);

} // namespace DatabaseUnreachable
