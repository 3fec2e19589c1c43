#pragma once

#include <QString>

// Ends running programs by name, as the tools program does before it touches the database file.
namespace ProcessKiller {

// Ends by force every process of the current user whose executable name matches the wildcard
// `pattern` ("quorvix*"); the calling process is never ended. With waitUntilGone the call returns
// once they are really gone (a few seconds at most for one the system cannot end at once).
// Returns how many processes were ended. Throws QuorvixError when the process list is unreadable.
int EndProcessesByName(const QString& pattern, bool waitUntilGone);

// How many processes of the current user, other than the calling one, match `pattern` and are
// still running (an ended process whose parent has not collected it yet does not count).
// Throws QuorvixError when the process list is unreadable.
int CountProcessesByName(const QString& pattern);

} // namespace ProcessKiller
