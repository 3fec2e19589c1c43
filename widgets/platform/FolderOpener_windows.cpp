/*
 * Shows a folder by starting explorer.exe detached on its absolute path; an empty name means the
 * working folder.
 */
#include "widgets/platform/FolderOpener.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace FolderOpener {

bool OpenFolder(const QString& folder, const std::function<void()>& failed) {
    // explorer.exe gives no answer worth waiting for once it started.
    static_cast<void>(failed);
    const QString trimmed = folder.trimmed();
    const QFileInfo info(trimmed.isEmpty() ? QStringLiteral(".") : trimmed);
    if (!info.isDir())
        return false;
    QProcess explorer;
    explorer.setProgram(QStringLiteral("explorer.exe"));
    // Native arguments reach explorer unchanged, so the quotes keep a path with blanks together as
    // one argument.
    explorer.setNativeArguments(
        QLatin1Char('"') + QDir::toNativeSeparators(info.absoluteFilePath()) + QLatin1Char('"'));
    return explorer.startDetached();
}

} // namespace FolderOpener
