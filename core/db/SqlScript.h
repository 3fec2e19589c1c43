#pragma once

#include <QString>
#include <QStringList>

// The statements of a schema script: each ends with ";" at the end of a line, and lines that
// start with "--" are comments. Kept to QtCore so the build-time database maker can use it.
namespace SqlScript {

QStringList Split(const QString& script);
// Reads a UTF-8 script file; an empty list when it cannot be read.
QStringList ReadFile(const QString& path, bool* ok = nullptr);

} // namespace SqlScript
