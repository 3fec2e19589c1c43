#pragma once

#include <QStringList>

// Prepares a tested database for the real election: votes and shifts go, every voter is back to
// "NAO", and the numbering of votes and shifts starts again at 1. School, slates, voters, poll
// workers and users stay.
namespace Trelvane::ElectionReset {

// One transaction on the record connection, whichever engine the configuration names. Throws
// QuorvixError; the database is then as it was.
void ClearTables();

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
