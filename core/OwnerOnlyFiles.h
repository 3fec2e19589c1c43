#pragma once

#include <QFileDevice>
#include <QSaveFile>
#include <QString>

// Every file and folder the programs make: readable by their owner only, whatever the umask or the
// source's mode, from the moment they exist (a file readable by others for an instant can be held
// open and read later). Files copied into place keep none of their source's rights.
namespace OwnerOnlyFiles {

// Read and write for the owner, nothing for anyone else.
constexpr QFileDevice::Permissions kFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kFolder = kFile | QFileDevice::ExeOwner;

// Narrows an existing file to kFile; false when that was refused.
bool Restrict(const QString& file);

// Creates the folder with any missing parents, each made owner-only, and narrows the folder
// itself to kFolder when it was there already. Returns false when the folder cannot be made.
bool MakeFolder(const QString& folder);

// Creates the folder with any missing parents, each made owner-only; folders already there keep
// the rights they have (a school's shared folder). Returns false when the folder cannot be made.
bool MakeMissingFolders(const QString& folder);

// Creates `destination`, which must not exist yet, owner-only and empty (SQLite takes an empty
// file for an empty database). The reason of a failure goes to `error`.
bool CreateEmpty(const QString& destination, QString* error);

// Makes sure `file` exists owner-only (empty when new, narrowed when not) for a writer that opens
// it on its own, such as QSettings. The folder must exist.
bool Prepare(const QString& file, QString* error);

// Copies `source` into the new file `destination` (which must not exist yet), created
// owner-only. A failed copy leaves no destination behind.
bool Copy(const QString& source, const QString& destination, QString* error);

// Writes `bytes` as the whole new content of `file`, which takes the old one's place at once
// (readers see the old or the new file, never a part) and is owner-only, also where the old one
// was not. The folder must exist; a failure leaves the old file as it was.
bool Replace(const QString& file, const QByteArray& bytes, QString* error);

// A QSaveFile for writers that stream into a device (a PDF), with Replace's guarantees.
class SaveFile {
public:
    explicit SaveFile(const QString& file);
    // Without Commit, what was written is dropped and the old file stays.
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    bool Open(QString* error);
    QIODevice* Device() { return &file_; }
    bool Commit(QString* error);

private:
    QString path_;
    QSaveFile file_;
    bool placeholder_ = false;
    bool committed_ = false;
};

} // namespace OwnerOnlyFiles
