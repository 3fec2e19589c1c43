#pragma once

#include "widgets/DocumentLinks.h"

#include <QString>
#include <functional>

// The documents the programs point their users to, as the election windows name them. The
// addresses are the build settings of DocumentLinks (widgets/CMakeLists.txt, see the README).
namespace HelpDocuments {

using Document = TDocument;

QString Address(Document document);
// Opens the document with the system's viewer or browser; a missing file or a file no program
// opens is reported with its path.
void Open(Document document);

// Tests see every address opened here instead of a real viewer; an empty function restores it.
void SetOpenerForTests(std::function<void(const QString&)> opener);

} // namespace HelpDocuments
