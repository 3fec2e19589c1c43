#include "widgets/platform/FolderOpener.h"

#include "widgets/platform/DocumentOpenerPlatform.h"

#include <QFileInfo>
#include <QUrl>

namespace FolderOpener {

bool OpenFolder(const QString& folder, const std::function<void()>& failed) {
    const QString trimmed = folder.trimmed();
    const QFileInfo info(trimmed.isEmpty() ? QStringLiteral(".") : trimmed);
    if (!info.isDir())
        return false;
    // xdg-open says by its exit code whether a file manager took the folder.
    return DocumentOpener::Platform::OpenAddress(
        QUrl::fromLocalFile(info.absoluteFilePath()), failed ? failed : [] {});
}

} // namespace FolderOpener
