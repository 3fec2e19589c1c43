/*
 * Forwards log writes to the shared logging utilities, discarding any exception the error logger
 * throws.
 */
#include "tools/ToolsLog.h"

#include "core/FilesLogsUtils.h"
#include "core/QuietLog.h"

namespace Trelvane::ToolsLog {

void Write(const std::exception& error) {
    try {
        TFilesLogsUtils::New()->WriteLog(error);
    } catch (const std::exception&) {
    }
}

void Write(const QString& context, const QString& message) {
    QuietLog::Write(context, message);
}

} // namespace Trelvane::ToolsLog
