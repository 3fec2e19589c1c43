/*
 * Maps each document to the address fixed at build time and opens it. Open uses the system opener
 * unless a test has installed a function, which then receives the address instead. That function
 * lives in one static slot that Open and SetOpenerForTests share.
 */
#include "ui/DocumentLinks.h"

#include "platform/DocumentOpener.h"

// The QUORVIX_SITE_ADDRESS and QUORVIX_DOCUMENT_* addresses come from the build
// (foundation/CMakeLists.txt).

namespace {

// A function-local static, so the slot exists on first use. It stays empty until a test installs a
// function, and an empty function sends Open back to DocumentOpener.
std::function<bool(const QString&)>& Opener() {
    static std::function<bool(const QString&)> opener;
    return opener;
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
    return {};
}

bool Open(TDocument document) {
    const QString address = Address(document);
    if (Opener()) {
        // Hold a copy: the test may replace the opener while it runs.
        const auto opener = Opener();
        return opener(address);
    }
    return DocumentOpener::OpenDocument(address);
}

void SetOpenerForTests(std::function<bool(const QString& address)> opener) {
    Opener() = std::move(opener);
}

} // namespace DocumentLinks
