#include "tools/ToolsLog.h"

#include "core/FilesLogsUtils.h"

namespace Trelvane::ToolsLog {

void Write(const std::exception& error) {
    try {
        TFilesLogsUtils::New()->WriteLog(error);
    } catch (const std::exception&) {
    }
}

void Write(const QString& context, const QString& message) {
    try {
        TFilesLogsUtils::New()->WriteLog(context, message);
    } catch (const std::exception&) {
    }
}

} // namespace Trelvane::ToolsLog
