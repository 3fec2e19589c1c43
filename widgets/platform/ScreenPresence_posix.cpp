#include "widgets/platform/ScreenPresencePlatform.h"

namespace ScreenPresence::Platform {

bool DisplayReachable(const QString& platform, const QProcessEnvironment& environment) {
    const bool x11 = !environment.value(QStringLiteral("DISPLAY")).isEmpty();
    const bool wayland = !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
    if (platform.isEmpty())
        return x11 || wayland;
    if (platform == QLatin1String("xcb"))
        return x11;
    if (platform.startsWith(QLatin1String("wayland")))
        return wayland;
    // The console's own screen (eglfs, linuxfb) or a remote one (vnc).
    return true;
}

} // namespace ScreenPresence::Platform
