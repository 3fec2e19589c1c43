#pragma once

#include <QString>
#include <functional>

// The documents the programs point their users to. Their addresses are build settings, kept
// with the branding in foundation/CMakeLists.txt (see the README).
enum class TDocument {
    Site,          // the developer's web site
    LeiaMe,        // leiame.pdf
    Manual,        // manual.pdf
    Tutoriais,     // tutoriais.pdf
    Cartazes,      // cartazes.pptx
    PassoAPasso,   // passoapasso.pdf
    PainelImpresso // painelimpressotolvek.pdf
};

namespace DocumentLinks {

QString Address(TDocument document);

// Opens the document's address with the system's "open" action. Like the system, the program
// says nothing when no viewer takes it; the result tells.
bool Open(TDocument document);

// Tests see every address here instead of a real opening; an empty function restores it.
void SetOpenerForTests(std::function<bool(const QString& address)> opener);

} // namespace DocumentLinks
