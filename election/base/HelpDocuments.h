#pragma once

#include <QString>
#include <functional>

// The documents the programs point their users to. Their addresses are build settings
// (QUORVIX_DOCUMENTS_URL, QUORVIX_SITE_URL in election/CMakeLists.txt).
namespace HelpDocuments {

enum class Document { Site, LeiaMe, Manual, Tutoriais, Cartazes, PassoAPasso, PainelImpresso };

QString Address(Document document);
// Opens the address with the system's viewer or browser; a failure shows nothing, as the system's
// own viewer reports its problems.
void Open(Document document);

// Tests see every address opened here instead of a real viewer; an empty function restores it.
void SetOpenerForTests(std::function<void(const QString&)> opener);

} // namespace HelpDocuments
