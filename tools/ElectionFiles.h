#pragma once

#include "data/OcorrenciasTable.h"

#include <QString>
#include <QStringList>

// The main program's files that the tools program works on, all in the working folder, and the
// plain file steps its actions share.
namespace Trelvane::ElectionFiles {

inline const QString Apuracao = QStringLiteral("qxa");
inline const QString Zeresima = QStringLiteral("qxz");
// Names of the two printouts inside an archive.
inline const QString ApuracaoArquivada = QStringLiteral("Apuracao.txt");
inline const QString ZeresimaArquivada = QStringLiteral("Zeresima.txt");
inline const QString BancoArquivado = QStringLiteral("eleicao-finalizada.sqlite");
inline const QString PastaImagens = QStringLiteral("img");

// Absolute paths in the working folder.
QString Database();
QString Template();
QString InWorkingFolder(const QString& name);
// The archive folder "backup", created with any missing parents when absent.
QString EnsureBackupFolder();
// A new folder "backup/<stamp>" of its own, even when another archive of the same minute made
// one ("<stamp>-2"...). Throws QuorvixError.
QString NewArchiveFolder();
// Copies the election's printouts, PDFs and spreadsheet that exist into `folder`, under their
// archive names. Throws QuorvixError.
void ArchiveResults(const QString& folder);
// Writes the record of acts of the database the configuration names into the archive folder as
// "Ocorrencias.txt"; false (nothing written) when it has no act or cannot be read.
bool ArchiveRecord(const QString& folder);
// The record of acts of the database the configuration names; empty when it cannot be read.
QList<OcorrenciaRow> ReadRecord();
// Deletes them from the working folder; the names of those that could not be deleted.
QStringList RemoveResults();

// Copies a text file over `destination` as a whole: the destination is either the old file or
// the complete copy, never a part. Throws QuorvixError.
void CopyText(const QString& source, const QString& destination);

// Deletes a file when present; the reason it could not be deleted, empty otherwise.
QString RemoveIfPresent(const QString& path);

// Makes the database file a copy of the empty template. The current file goes only once its
// replacement is ready beside it. Throws QuorvixError.
void ReplaceDatabaseWithTemplate();

} // namespace Trelvane::ElectionFiles
