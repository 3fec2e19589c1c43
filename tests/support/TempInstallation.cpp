/*
 * Switches the working folder to a temporary folder for the object's life and restores the
 * previous one in the destructor. The template database is copied in from AppDir when present.
 */
#include "tests/support/TempInstallation.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

TempInstallation::TempInstallation() : previous_(QDir::currentPath()) {
    QDir::setCurrent(dir_.path());
    CopyFromApp(QStringLiteral("void.sqlite"));
}

TempInstallation::TempInstallation(const QString& parentFolder)
    : dir_(QDir(parentFolder).filePath(QStringLiteral("quorvix-XXXXXX"))),
      previous_(QDir::currentPath()) {
    // An invalid folder leaves the working folder as it was; callers check IsValid.
    if (!dir_.isValid())
        return;
    QDir::setCurrent(dir_.path());
    CopyFromApp(QStringLiteral("void.sqlite"));
}

TempInstallation::~TempInstallation() {
    QDir::setCurrent(previous_);
}

QString TempInstallation::AppDir() {
    return qEnvironmentVariable("QUORVIX_APP_DIR", QStringLiteral(QUORVIX_TEST_APP_DIR));
}

bool TempInstallation::CopyFromApp(const QString& name) const {
    const QString source = QDir(AppDir()).filePath(name);
    return QFile::exists(source) && QFile::copy(source, dir_.filePath(name));
}
