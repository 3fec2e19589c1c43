/*
 * Passes the message to a new log writer and swallows whatever it throws, keeping noexcept true.
 */
#include "core/QuietLog.h"

#include "core/FilesLogsUtils.h"

namespace QuietLog {

void Write(const QString& context, const QString& message) noexcept {
    try {
        TFilesLogsUtils::New()->WriteLog(context, message);
    } catch (...) {
    }
}

} // namespace QuietLog
