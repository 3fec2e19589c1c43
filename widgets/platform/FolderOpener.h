#pragma once

#include <QString>

// Shows a folder in the system's file manager.
namespace FolderOpener {

// A relative folder is taken from the working folder. False when the folder does not exist or
// no file manager could be started.
bool OpenFolder(const QString& folder);

} // namespace FolderOpener
