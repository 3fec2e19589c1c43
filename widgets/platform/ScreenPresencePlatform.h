#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace ScreenPresence::Platform {

// Whether the platform plugin of that name (lower case; empty: the system's default) finds the
// display it needs in the environment. "offscreen" and "minimal" never get here.
bool DisplayReachable(const QString& platform, const QProcessEnvironment& environment);

} // namespace ScreenPresence::Platform
