/*
 * Turns each TDocument into its built address and opens it. Location resolves a relative file name
 * against the working folder, then the shipped-files folder. Open checks that the file exists
 * before handing it to DocumentOpener, and ShowFailure tells the user what went wrong. A test
 * opener installed with SetOpenerForTests bypasses all of this and receives the unresolved
 * address.
 */
#include "widgets/DocumentLinks.h"

#include "core/MessageDialog.h"
#include "core/config/DataFolder.h"
#include "widgets/platform/DocumentOpener.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

// The QUORVIX_SITE_ADDRESS and QUORVIX_DOCUMENT_* addresses come from the build
// (widgets/CMakeLists.txt).

namespace {

// A function-local static, built on first use; while it is empty, Open does the real opening.
std::function<bool(const QString&)>& Opener() {
    static std::function<bool(const QString&)> opener;
    return opener;
}

bool IsWebAddress(const QString& address) {
    // One letter before the colon is a drive ("C:\manual.pdf"), not a scheme.
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && url.scheme().size() > 1;
}

void ShowFailure(const QString& location, bool missing) {
    // Web addresses are shown as written; file paths are shown with the platform's own separators.
    const QString shown = IsWebAddress(location) ? location : QDir::toNativeSeparators(location);
    QString text;
    if (IsWebAddress(location))
        text = QStringLiteral("Não foi possível abrir o endereço:\n") + shown;
    else if (missing)
        text = QStringLiteral("O documento não foi encontrado:\n") + shown;
    else
        text = QStringLiteral("Nenhum programa deste computador abriu o documento. Abra-o com "
                              "um leitor de PDF; ele está em:\n") +
               shown;
    TMessageDialog::New()->ShowWarning(text);
}

} // namespace

namespace DocumentLinks {

QString Address(TDocument document) {
    switch (document) {
    case TDocument::Site:
        return QString::fromUtf8(QUORVIX_SITE_ADDRESS);
    case TDocument::LeiaMe:
        return QString::fromUtf8(QUORVIX_DOCUMENT_LEIAME);
    case TDocument::Manual:
        return QString::fromUtf8(QUORVIX_DOCUMENT_MANUAL);
    case TDocument::Tutoriais:
        return QString::fromUtf8(QUORVIX_DOCUMENT_TUTORIAIS);
    case TDocument::Cartazes:
        return QString::fromUtf8(QUORVIX_DOCUMENT_CARTAZES);
    case TDocument::PassoAPasso:
        return QString::fromUtf8(QUORVIX_DOCUMENT_PASSOAPASSO);
    case TDocument::PainelImpresso:
        return QString::fromUtf8(QUORVIX_DOCUMENT_PAINELIMPRESSO);
    }
    // Reached only for a value outside the enumerators, such as a cast integer, and gives an empty
    // address.
    return {};
}

QString Location(TDocument document) {
    const QString address = Address(document).trimmed();
    // Empty, web and absolute addresses are returned unchanged; an empty one then fails the
    // existence check in Open and is reported as missing.
    if (address.isEmpty() || IsWebAddress(address) || QFileInfo(address).isAbsolute())
        return address;
    const QString here = QDir::current().absoluteFilePath(address);
    const QString shipped = DataFolder::Shipped();
    // The working folder wins when the file is there, and also when there is no shipped folder to
    // fall back on, so a missing file is reported at its working-folder path.
    if (QFileInfo::exists(here) || shipped.isEmpty())
        return QDir::cleanPath(here);
    return QDir::cleanPath(QDir(shipped).absoluteFilePath(address));
}

bool Open(TDocument document) {
    if (Opener()) {
        // Hold a copy: the test may replace the opener while it runs.
        const auto opener = Opener();
        // Passes Address, not Location, so tests see the setting as built, unresolved.
        return opener(Address(document));
    }
    const QString location = Location(document);
    if (!IsWebAddress(location) && !QFileInfo::exists(location)) {
        ShowFailure(location, true);
        return false;
    }
    // ShowFailure goes to DocumentOpener as a lambda holding its own copy of the location; when
    // OpenDocument returns false, the same warning is shown here instead.
    if (DocumentOpener::OpenDocument(location, [location] { ShowFailure(location, false); }))
        return true;
    ShowFailure(location, false);
    return false;
}

void SetOpenerForTests(std::function<bool(const QString& address)> opener) {
    Opener() = std::move(opener);
}

} // namespace DocumentLinks
