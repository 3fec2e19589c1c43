#pragma once

#include <QString>
#include <QTemporaryDir>

// A private installation folder for one test: made the working folder while the object lives,
// with the shipped template "void.sqlite" copied in when the build made one.
class TempInstallation {
public:
    TempInstallation();
    // Made under the given folder, whose disk is then the one a benchmark measures.
    explicit TempInstallation(const QString& parentFolder);
    ~TempInstallation();
    TempInstallation(const TempInstallation&) = delete;
    TempInstallation& operator=(const TempInstallation&) = delete;

    QString Path() const { return dir_.path(); }
    QString FilePath(const QString& relative) const { return dir_.filePath(relative); }
    bool IsValid() const { return dir_.isValid(); }

    // The build's ready-to-run folder (programs and shipped files): QUORVIX_APP_DIR, else the
    // one of the build these helpers belong to.
    static QString AppDir();
    // Copies a shipped file from the build's installation folder; false when it is missing.
    bool CopyFromApp(const QString& name) const;

private:
    QTemporaryDir dir_;
    QString previous_;
};
