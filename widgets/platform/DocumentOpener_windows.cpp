#include "widgets/platform/DocumentOpenerPlatform.h"

#include <QDir>

#include <windows.h>

#include <shellapi.h>

namespace DocumentOpener::Platform {

bool OpenAddress(const QUrl& url, const std::function<void()>& /*failed*/) {
    // ShellExecute answers at once whether a program took the address.
    const QString target =
        url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
    // Documents open maximised, as the programs always showed them.
    const HINSTANCE result =
        ShellExecuteW(nullptr, L"open", reinterpret_cast<LPCWSTR>(target.utf16()), nullptr, nullptr,
                      SW_SHOWMAXIMIZED);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

} // namespace DocumentOpener::Platform
