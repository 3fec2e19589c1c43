/*
 * Resolves the program's names: a title set at run time wins over the executable's base name, and
 * the product title joins the fixed product name and version text.
 */
#include "core/AppInfo.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
QString& Title() {
    static QString title;
    return title;
}
} // namespace

namespace AppInfo {

QString ApplicationName() {
    if (!Title().isEmpty())
        return Title();
    QString path = QCoreApplication::applicationFilePath();
    if (path.isEmpty())
        path = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return QFileInfo(path).completeBaseName();
}

void SetApplicationTitle(const QString& title) {
    Title() = title;
    // Qt's application name is set only once a QCoreApplication exists; the stored title is used
    // either way.
    if (QCoreApplication::instance())
        QCoreApplication::setApplicationName(title);
}

QString ProductName() {
    return QStringLiteral("Quorvix");
}

QString VersionText() {
    return QStringLiteral("1.3.35");
}

QString ProductTitle() {
    return ProductName() + QStringLiteral(" - ") + VersionText();
}

} // namespace AppInfo
