#pragma once

#include <QStringList>

// "Nova Eleição" around the tables' reset (NewElection::ClearTables): the finished election's
// files are archived and removed, and the freed pages given back.
namespace Trelvane::ElectionReset {

// Gives the freed pages back to the file (SQLite only). Failure is harmless and only logged.
void Compact();

// Copies the finished election's printouts, PDFs and spreadsheet into a new archive folder
// "backup/<stamp>" (see ElectionFiles::NewArchiveFolder); the folder, or empty when there was
// nothing to keep. Throws QuorvixError, leaving no half-made folder.
QString ArchivePrintouts();

// Deletes the printouts, PDFs and spreadsheet; the names of those that exist and could not be
// deleted.
QStringList DeletePrintouts();

} // namespace Trelvane::ElectionReset
