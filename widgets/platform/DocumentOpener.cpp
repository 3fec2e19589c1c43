/*
 * Sends an address to the platform opener as a URL with a real scheme, or else as an existing file
 * made absolute.
 */
#include "widgets/platform/DocumentOpener.h"

#include "widgets/platform/DocumentOpenerPlatform.h"

#include <QFileInfo>
#include <QUrl>

namespace DocumentOpener {

bool OpenDocument(const QString& address, const std::function<void()>& failed) {
    // An empty callback becomes a no-op, so the platform code can call it without checking.
    const std::function<void()> later = failed ? failed : [] {};
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return false;
    // One letter before the colon is a drive ("C:\manual.pdf"), not a scheme.
    const QUrl url(trimmed, QUrl::StrictMode);
    if (url.isValid() && url.scheme().size() > 1)
        return Platform::OpenAddress(url, later);
    const QFileInfo file(trimmed);
    if (!file.exists())
        return false;
    return Platform::OpenAddress(QUrl::fromLocalFile(file.absoluteFilePath()), later);
}

} // namespace DocumentOpener
