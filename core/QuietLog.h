#pragma once

#include <QString>

// Writes to the program's log where a log that cannot be written must not hide what the user is
// about to see, nor stop the work that follows: its own failure is dropped.
namespace QuietLog {

void Write(const QString& context, const QString& message) noexcept;

} // namespace QuietLog
