#include "widgets/platform/ScreenPresencePlatform.h"

namespace ScreenPresence::Platform {

// A Windows session always has its desktop.
bool DisplayReachable(const QString& /*platform*/, const QProcessEnvironment& /*environment*/) {
    return true;
}

} // namespace ScreenPresence::Platform
