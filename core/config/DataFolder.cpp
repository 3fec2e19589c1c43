#include "core/config/DataFolder.h"

#include "core/Errors.h"
#include "core/OwnerOnlyFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

// QUORVIX_SHIPPED_FROM_PROGRAMS: the shipped files' folder relative to the installed programs'
// folder ("../share/quorvix"), from the build's install layout (core/CMakeLists.txt).

namespace {

const QString TemplateName = QStringLiteral("void.sqlite");
// What a data folder gets from the shipped files. The documents are not among them: they are
// opened where they were installed.
const QStringList ShippedFiles{TemplateName, QStringLiteral("confirma.wav"),
                               QStringLiteral("license.txt"),
                               QStringLiteral("quorvix-mariadb.sql")};
const QStringList ShippedFolders{QStringLiteral("exemplo"), QStringLiteral("translate")};

QString& LastShipped() {
    static QString folder;
    return folder;
}

QSettings UserSettings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("quorvix"),
                     QStringLiteral("quorvix"));
}

bool IsSelfContained(const QString& programFolder) {
    return QFileInfo(QDir(programFolder).filePath(TemplateName)).isFile();
}

QByteArray Digest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

[[noreturn]] void Fail(const QString& folder, const QString& reason) {
    throw QuorvixError(QStringLiteral("Não foi possível preparar a pasta de dados \"") +
                       QDir::toNativeSeparators(folder) + QStringLiteral("\": ") + reason +
                       QStringLiteral(". Verifique a pasta ou escolha outra em \"") +
                       QDir::toNativeSeparators(DataFolder::SettingsFile()) +
                       QStringLiteral("\" (PastaDeDados)."));
}

// A shipped file that changed with an update replaces its copy; the copy is written whole
// before it takes the old one's place, as another computer may be reading it.
void CopyShippedFile(const QString& source, const QString& target, const QString& folder) {
    if (QFileInfo::exists(target) && Digest(source) == Digest(target))
        return;
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        Fail(folder, QStringLiteral("não foi possível ler ") + source);
    const QByteArray content = input.readAll();
    if (input.error() != QFileDevice::NoError)
        Fail(folder, QStringLiteral("não foi possível ler ") + source);
    QString error;
    if (!OwnerOnlyFiles::Replace(target, content, &error))
        Fail(folder, QStringLiteral("não foi possível gravar ") + target + QStringLiteral(" (") +
                         error + QLatin1Char(')'));
}

// Folders made here are their owner's alone: the election's database and backups are nobody
// else's business on this computer. A chosen folder that exists (a school's shared folder) keeps
// the rights its administrator gave it.
void Prepare(const QString& shipped, const QString& working) {
    const QDir folder(working);
    if (!OwnerOnlyFiles::MakeMissingFolders(working))
        Fail(working, QStringLiteral("a pasta não pode ser criada"));
    if (!QFileInfo(working).isWritable())
        Fail(working, QStringLiteral("não há permissão de escrita"));
    if (!IsSelfContained(shipped))
        Fail(working, QStringLiteral("o modelo de banco \"") + TemplateName +
                          QStringLiteral("\" não foi encontrado em ") + shipped);

    const QDir source(shipped);
    QStringList files;
    for (const QString& name : ShippedFiles) {
        if (source.exists(name))
            files << name;
    }
    for (const QString& sub : ShippedFolders) {
        QDirIterator inside(source.filePath(sub), QDir::Files, QDirIterator::Subdirectories);
        while (inside.hasNext())
            files << source.relativeFilePath(inside.next());
    }
    for (const QString& relative : files) {
        const QString target = folder.filePath(relative);
        if (!OwnerOnlyFiles::MakeMissingFolders(QFileInfo(target).path()))
            Fail(working, QStringLiteral("não foi possível criar ") + QFileInfo(target).path());
        CopyShippedFile(source.filePath(relative), target, working);
    }
    for (const QString& sub : {QStringLiteral("img"), QStringLiteral("backup")}) {
        if (!OwnerOnlyFiles::MakeMissingFolders(folder.filePath(sub)))
            Fail(working, QStringLiteral("não foi possível criar ") + folder.filePath(sub));
    }
}

} // namespace

namespace DataFolder {

QString ShippedFolder(const QString& programFolder) {
    if (IsSelfContained(programFolder))
        return QDir::cleanPath(QDir(programFolder).absolutePath());
    return QDir::cleanPath(
        QDir(programFolder).absoluteFilePath(QStringLiteral(QUORVIX_SHIPPED_FROM_PROGRAMS)));
}

QString WorkingFolder(const QString& programFolder) {
    if (IsSelfContained(programFolder) && QFileInfo(programFolder).isWritable())
        return QDir::cleanPath(QDir(programFolder).absolutePath());
    const QString chosen =
        UserSettings().value(QStringLiteral("PastaDeDados")).toString().trimmed();
    if (!chosen.isEmpty())
        return QDir::cleanPath(QDir::home().absoluteFilePath(chosen));
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/quorvix"));
}

QString Enter(const QString& programFolder) {
    const QString shipped = ShippedFolder(programFolder);
    const QString working = WorkingFolder(programFolder);
    if (working != shipped)
        Prepare(shipped, working);
    if (!QDir::setCurrent(working))
        Fail(working, QStringLiteral("a pasta não pode ser aberta"));
    LastShipped() = shipped;
    return working;
}

QString Shipped() {
    return LastShipped();
}

QString SettingsFile() {
    return UserSettings().fileName();
}

} // namespace DataFolder
