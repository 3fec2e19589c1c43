/*
 * Passes document addresses and opening through to DocumentLinks. The test hook adapts a void
 * opener to DocumentLinks' bool-returning one and reports every address as opened.
 */
#include "forms/HelpDocuments.h"

namespace HelpDocuments {

QString Address(Document document) {
    return DocumentLinks::Address(document);
}

void Open(Document document) {
    DocumentLinks::Open(document);
}

void SetOpenerForTests(std::function<void(const QString&)> opener) {
    // An empty function clears the hook instead of being wrapped, because a wrapper would be
    // non-empty and would throw when called.
    if (!opener) {
        DocumentLinks::SetOpenerForTests({});
        return;
    }
    DocumentLinks::SetOpenerForTests([opener](const QString& address) {
        opener(address);
        return true;
    });
}

} // namespace HelpDocuments
