/*
 * Keeps at most one toolkit translator installed: Load removes and deletes the previous one, then
 * tries the program's folder before Qt's translations folder, keeping the first that both loads
 * and installs.
 */
#include "core/ToolkitTranslation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace {

// A QPointer turns null when its translator is destroyed elsewhere (it is parented to the
// application), so Load never deletes it twice.
QPointer<QTranslator>& Installed() {
    static QPointer<QTranslator> translator;
    return translator;
}

} // namespace

namespace ToolkitTranslation {

QString Load(const QString& programFolder) {
    if (Installed()) {
        QCoreApplication::removeTranslator(Installed());
        delete Installed();
    }
    const QStringList folders{QDir(programFolder).filePath(QStringLiteral("translate")),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    for (const QString& folder : folders) {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QStringLiteral("qtbase_pt_BR"), folder) &&
            QCoreApplication::installTranslator(translator)) {
            Installed() = translator;
            return translator->filePath();
        }
        delete translator;
    }
    return {};
}

} // namespace ToolkitTranslation
