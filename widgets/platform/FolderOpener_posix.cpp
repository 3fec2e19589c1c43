#include "widgets/platform/FolderOpener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace FolderOpener {

bool OpenFolder(const QString& folder) {
    const QString trimmed = folder.trimmed();
    const QFileInfo info(trimmed.isEmpty() ? QStringLiteral(".") : trimmed);
    if (!info.isDir())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

} // namespace FolderOpener
