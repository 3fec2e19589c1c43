#pragma once

#include <QString>
#include <functional>

// Shows a folder in the system's file manager.
namespace FolderOpener {

// A relative folder is taken from the working folder. False when the folder does not exist or
// no file manager could be started; failed runs when the system refuses only afterwards.
bool OpenFolder(const QString& folder, const std::function<void()>& failed = {});

} // namespace FolderOpener
