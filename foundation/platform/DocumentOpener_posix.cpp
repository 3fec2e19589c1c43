/*
 * Opens an address through QDesktopServices and returns whether the desktop accepted it.
 */
#include "platform/DocumentOpenerPlatform.h"

#include <QDesktopServices>

namespace DocumentOpener::Platform {

bool OpenAddress(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

} // namespace DocumentOpener::Platform
