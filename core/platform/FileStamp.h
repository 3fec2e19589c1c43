#pragma once

#include <QByteArray>
#include <QString>

// What tells one state of a file from another without reading it: its identity (device and
// file number), size and the times of its last change. A file replaced by another one (a save
// through a temporary file) gets a new stamp even when its size and times match the old one.
namespace FileStamp {

// Empty when the file does not exist or cannot be examined.
QByteArray Of(const QString& path);

} // namespace FileStamp
