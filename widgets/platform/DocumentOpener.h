#pragma once

#include <QString>
#include <functional>

// Opens a document address (a web address or a file) in the program the system has for it.
namespace DocumentOpener {

// An address without a scheme ("leiame.pdf") is a file, relative to the working folder.
// False when nothing could open it; failed runs when the system refuses only afterwards.
bool OpenDocument(const QString& address, const std::function<void()>& failed = {});

} // namespace DocumentOpener
