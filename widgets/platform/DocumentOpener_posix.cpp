#include "widgets/platform/DocumentOpenerPlatform.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace DocumentOpener::Platform {

bool OpenAddress(const QUrl& url, const std::function<void()>& failed) {
    // xdg-open tells by its exit code whether a program took the document; the desktop
    // services only whether xdg-open started.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return QDesktopServices::openUrl(url);
    // Not owned by anything: closing the program must not close the reader it opened.
    auto* process = new QProcess;
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process, failed](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || code != 0)
                             failed();
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, failed](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         failed();
                         process->deleteLater();
                     });
    process->start(opener, {url.isLocalFile() ? url.toLocalFile() : url.toString()});
    return true;
}

} // namespace DocumentOpener::Platform
