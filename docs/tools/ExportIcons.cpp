// Exports the programs' menu icon, the drawn logo's emblem, at the sizes desktops look for:
//
//     quorvix_export_icons OUTPUT_FOLDER
//
// writes OUTPUT_FOLDER/hicolor/NxN/apps/quorvix.png and OUTPUT_FOLDER/quorvix-logo.png (the
// whole logo, for the documents' covers).

#include "admin/QuorvixLogo.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (QCoreApplication::arguments().size() != 2) {
        std::fprintf(stderr, "uso: quorvix_export_icons PASTA\n");
        return 2;
    }
    const QDir output(QCoreApplication::arguments().at(1));
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString size = QString::number(side) + QLatin1Char('x') + QString::number(side);
        const QString folder =
            output.filePath(QStringLiteral("hicolor/") + size + QStringLiteral("/apps"));
        if (!QDir().mkpath(folder) ||
            !QuorvixLogo::Emblem(side).save(folder + QStringLiteral("/quorvix.png"), "PNG")) {
            std::fprintf(stderr, "não foi possível gravar o ícone %s\n", qPrintable(size));
            return 1;
        }
    }
    if (!QuorvixLogo::Pixmap(512, 512).save(output.filePath(QStringLiteral("quorvix-logo.png")))) {
        std::fprintf(stderr, "não foi possível gravar o logotipo\n");
        return 1;
    }
    return 0;
}
