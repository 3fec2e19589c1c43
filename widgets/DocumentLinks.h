#pragma once

#include <QString>
#include <functional>

// The documents the programs point their users to. Their addresses are build settings, kept
// with the branding in widgets/CMakeLists.txt (see the README): by default the documents
// shipped with the programs, in their "documentos" folder.
enum class TDocument {
    Site,          // the developer's web site
    LeiaMe,        // leiame.pdf
    Manual,        // manual.pdf
    Tutoriais,     // tutoriais.pdf
    Cartazes,      // cartazes.pdf
    PassoAPasso,   // passoapasso.pdf
    PainelImpresso // painelimpressotolvek.pdf
};

namespace DocumentLinks {

// The setting as built.
QString Address(TDocument document);

// Where the document is opened from: a web address as it stands; a file name without a scheme
// in the working folder when it is there, else in the folder of the shipped files.
QString Location(TDocument document);

// Opens the document with the system's viewer or browser. When the file is missing or no
// program opens it, a warning says so with the file's path; false when that is known at once.
bool Open(TDocument document);

// Tests see every address here instead of a real opening; an empty function restores it.
void SetOpenerForTests(std::function<bool(const QString& address)> opener);

} // namespace DocumentLinks
