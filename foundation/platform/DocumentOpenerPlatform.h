#pragma once

#include <QUrl>

namespace DocumentOpener::Platform {

// Hands a checked address to the system's "open" action; false when nothing took it.
bool OpenAddress(const QUrl& url);

} // namespace DocumentOpener::Platform
