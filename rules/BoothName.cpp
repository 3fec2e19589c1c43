/*
 * Keeps this computer's preferred booth name in an INI file under the working folder, one entry
 * per lowercased host name. Save and Adopt prepare the file as owner-only before writing through
 * QSettings, and reads trim the value, so a missing entry gives an empty string.
 */
#include "rules/BoothName.h"

#include "core/OwnerOnlyFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSysInfo>

namespace {

const QString LegacyKey = QStringLiteral("Cabine/Nome");

QString SettingsFile() {
    return QDir::current().filePath(QStringLiteral("config/cabine.ini"));
}

// QSettings keeps the mode of the file it rewrites: an owner-only one, made here.
void PrepareSettingsFile() {
    // Prepare's message is dropped; the write that follows goes ahead either way.
    QString ignored;
    if (OwnerOnlyFiles::MakeFolder(QFileInfo(SettingsFile()).absolutePath()))
        OwnerOnlyFiles::Prepare(SettingsFile(), &ignored);
}

// Host names compare without case; the key is written one way only.
QString ComputerKey() {
    return QStringLiteral("Cabines/") + BoothName::ThisComputer().toLower();
}

} // namespace

namespace BoothName {

QString ThisComputer() {
    const QString host = QSysInfo::machineHostName().trimmed();
    // A blank host name falls back to "localhost", so the key never ends at "Cabines/".
    return host.isEmpty() ? QStringLiteral("localhost") : host;
}

QString Saved() {
    const QSettings settings(SettingsFile(), QSettings::IniFormat);
    return settings.value(ComputerKey()).toString().trimmed();
}

void Save(const QString& name) {
    PrepareSettingsFile();
    QSettings settings(SettingsFile(), QSettings::IniFormat);
    settings.setValue(ComputerKey(), name.trimmed());
}

QString Legacy() {
    const QSettings settings(SettingsFile(), QSettings::IniFormat);
    return settings.value(LegacyKey).toString().trimmed();
}

void Adopt(const QString& name) {
    PrepareSettingsFile();
    QSettings settings(SettingsFile(), QSettings::IniFormat);
    settings.setValue(ComputerKey(), name.trimmed());
    // With the shared entry gone, other computers using this file find no legacy name to adopt.
    settings.remove(LegacyKey);
}

} // namespace BoothName
