/*
 * Names the file at a path as "volume:index", with the index built from its two 32-bit halves, or
 * empty when the file cannot be opened or examined.
 */
#include "core/platform/FileIdentity.h"

#include <windows.h>

namespace FileIdentity {

QString Of(const QString& path) {
    // Opened for its attributes only, sharing everything: programs using the file are not hindered.
    const HANDLE file = CreateFileW(reinterpret_cast<LPCWSTR>(path.utf16()), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return QString();
    BY_HANDLE_FILE_INFORMATION info{};
    const BOOL read = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    if (!read)
        return QString();
    // High half 1 and low half 2 give index 4294967298.
    return QString::number(info.dwVolumeSerialNumber) + QLatin1Char(':') +
           QString::number((static_cast<qulonglong>(info.nFileIndexHigh) << 32) |
                           info.nFileIndexLow);
}

} // namespace FileIdentity
