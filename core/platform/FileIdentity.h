#pragma once

#include <QString>

// Which file a path leads to right now, as a text that changes when another file takes the
// path's place (a copy renamed over it, a file deleted and created again) and stays while the
// same file is written in place. Empty when the file cannot be read.
namespace FileIdentity {

QString Of(const QString& path);

} // namespace FileIdentity
