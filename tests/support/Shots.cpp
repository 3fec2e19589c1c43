/*
 * Every entry point asks ShotPath first and does nothing when it is empty. Files are therefore
 * written only when QUORVIX_TEST_SHOTS is set and its folder can be made.
 */
#include "tests/support/Shots.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <QtGlobal>

QString ShotPath(const QString& name) {
    const QString folder = qEnvironmentVariable("QUORVIX_TEST_SHOTS");
    if (folder.isEmpty())
        return QString();
    if (!QDir().mkpath(folder)) {
        qWarning("Shots: cannot make the folder %s", qPrintable(folder));
        return QString();
    }
    // The program's file name, not the application name that the tests set to the programs'.
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    // Program tst_x with name a.png gives tst_x-a.png.
    return QDir(folder).absoluteFilePath(program + QLatin1Char('-') + name);
}

void SaveShot(const QImage& picture, const QString& name) {
    const QString path = ShotPath(name);
    if (!path.isEmpty() && !picture.save(path))
        qWarning("Shots: cannot write %s", qPrintable(path));
}

void SaveShot(QWidget* window, const QString& name) {
    // Checked first so the window is not grabbed when shots are off.
    if (!ShotPath(name).isEmpty())
        SaveShot(window->grab().toImage(), name);
}

void CopyShot(const QString& file, const QString& name) {
    const QString path = ShotPath(name);
    if (path.isEmpty())
        return;
    // QFile::copy does not overwrite, so a shot from an earlier run is removed first.
    QFile::remove(path);
    if (!QFile::copy(file, path))
        qWarning("Shots: cannot copy %s to %s", qPrintable(file), qPrintable(path));
}
