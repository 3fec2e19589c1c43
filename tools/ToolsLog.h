#pragma once

#include <QString>
#include <exception>

// Writes to the tools program's log; a log that cannot be written must not hide the message the
// user is about to see, so its own failure is dropped.
namespace Trelvane::ToolsLog {

void Write(const std::exception& error);
void Write(const QString& context, const QString& message);

} // namespace Trelvane::ToolsLog
