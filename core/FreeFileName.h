#pragma once

#include <QString>

// A name in `folder` that no file or folder holds yet: head + tail, else head + "-2" + tail,
// head + "-3" + tail... Backup copies named by the minute keep an earlier copy of that minute.
// Returns the full path.
QString FreeFileName(const QString& folder, const QString& head, const QString& tail);
