#pragma once

#include <QFileDevice>
#include <QString>

// Files that hold the election (voters, votes, the password digest, the server password) and the
// folders that keep them: readable by their owner only, whatever the umask or the source's mode.
namespace OwnerOnlyFiles {

// Read and write for the owner, nothing for anyone else.
constexpr QFileDevice::Permissions kFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kFolder = kFile | QFileDevice::ExeOwner;

// Narrows an existing file to kFile; false when that was refused.
bool Restrict(const QString& file);

// Creates the folder with any missing parents and narrows it to kFolder. Returns false when the
// folder cannot be made.
bool MakeFolder(const QString& folder);

// Creates `destination`, which must not exist yet, owner-only and empty (SQLite takes an empty
// file for an empty database). The reason of a failure goes to `error`.
bool CreateEmpty(const QString& destination, QString* error);

// Copies `source` into the new file `destination` (which must not exist yet), created
// owner-only. A failed copy leaves no destination behind.
bool Copy(const QString& source, const QString& destination, QString* error);

} // namespace OwnerOnlyFiles
