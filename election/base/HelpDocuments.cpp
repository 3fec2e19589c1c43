/*
 * Maps each help document to an address and opens it. Address joins the documents base with the
 * document's file name, except for the site, which has an address of its own. Open passes the
 * address to the test hook when one is set, and otherwise to the platform's document opener.
 */
#include "base/HelpDocuments.h"

#include "platform/DocumentOpener.h"

#ifndef QUORVIX_DOCUMENTS_URL
#define QUORVIX_DOCUMENTS_URL "https://www.quorvix.com.br/docs/"
#endif
#ifndef QUORVIX_SITE_URL
#define QUORVIX_SITE_URL "https://www.quorvix.com.br/"
#endif

namespace {

// Static slot for the test hook; an empty function means no hook is set.
std::function<void(const QString&)>& Opener() {
    static std::function<void(const QString&)> opener;
    return opener;
}

QString FileOf(HelpDocuments::Document document) {
    using HelpDocuments::Document;
    switch (document) {
    case Document::Site:
        // Address handles the site before it ever asks for a file name.
        return QString();
    case Document::LeiaMe:
        return QStringLiteral("leiame.pdf");
    case Document::Manual:
        return QStringLiteral("manual.pdf");
    case Document::Tutoriais:
        return QStringLiteral("tutoriais.pdf");
    case Document::Cartazes:
        return QStringLiteral("cartazes.pptx");
    case Document::PassoAPasso:
        return QStringLiteral("passoapasso.pdf");
    case Document::PainelImpresso:
        return QStringLiteral("painelimpressotolvek.pdf");
    }
    // Reached only for a value outside the enum. The file name is then empty, so the address is
    // the base alone.
    return QString();
}

} // namespace

namespace HelpDocuments {

QString Address(Document document) {
    if (document == Document::Site)
        return QString::fromUtf8(QUORVIX_SITE_URL);
    QString base = QString::fromUtf8(QUORVIX_DOCUMENTS_URL);
    // A base set without a trailing slash still gives base/file.
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + FileOf(document);
}

void Open(Document document) {
    const QString address = Address(document);
    if (Opener()) {
        // The hook is copied before the call, so it may call SetOpenerForTests itself without
        // destroying the function that is running.
        const auto opener = Opener();
        opener(address);
        return;
    }
    DocumentOpener::OpenDocument(address);
}

void SetOpenerForTests(std::function<void(const QString&)> opener) {
    Opener() = std::move(opener);
}

} // namespace HelpDocuments
