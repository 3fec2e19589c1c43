/*
 * Stamps a file from its handle information: volume, file index, size, and last-write and creation
 * times, as the raw bytes of nine numbers. Directories, and files that cannot be opened or
 * examined, give an empty stamp.
 */
#include "core/platform/FileStamp.h"

#include <windows.h>

namespace FileStamp {

QByteArray Of(const QString& path) {
    // Asks only for attributes and shares read, write and delete, so programs holding the file
    // open are not hindered.
    const HANDLE file =
        CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return QByteArray();
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    if (!known || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return QByteArray();
    // Volume and file index name the file; a replacement through a temporary file changes them.
    const unsigned long fields[] = {info.dwVolumeSerialNumber,
                                    info.nFileIndexHigh,
                                    info.nFileIndexLow,
                                    info.nFileSizeHigh,
                                    info.nFileSizeLow,
                                    info.ftLastWriteTime.dwHighDateTime,
                                    info.ftLastWriteTime.dwLowDateTime,
                                    info.ftCreationTime.dwHighDateTime,
                                    info.ftCreationTime.dwLowDateTime};
    // Nine unsigned longs, 32 bits each on Windows, make a 36-byte stamp.
    return QByteArray(reinterpret_cast<const char*>(fields), sizeof fields);
}

} // namespace FileStamp
