#pragma once

#include <QProcessEnvironment>
#include <QStringList>

// Whether a window the program opens now reaches a screen someone looks at. Read before the
// application object exists: without a display server Qt ends the program on its own.
namespace ScreenPresence {

// False with Qt's "offscreen" or "minimal" platform (from "-platform NAME" among the arguments,
// else QT_QPA_PLATFORM), and where the platform needs a display server the environment does not
// name (DISPLAY, WAYLAND_DISPLAY). A list of platforms ("wayland;xcb") counts if any one does.
bool Available(const QStringList& arguments, const QProcessEnvironment& environment);

} // namespace ScreenPresence
