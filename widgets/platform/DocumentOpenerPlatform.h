#pragma once

#include <QUrl>
#include <functional>

namespace DocumentOpener::Platform {

// Hands a checked address to the system's "open" action; false when nothing took it. A refusal
// that comes only later (the opener found no program for the file) calls failed then.
bool OpenAddress(const QUrl& url, const std::function<void()>& failed);

} // namespace DocumentOpener::Platform
