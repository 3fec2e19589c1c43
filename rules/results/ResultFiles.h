#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The files an election leaves in the working folder beside the database, and the names they
// keep inside an archive folder.
namespace ResultFiles {

inline const QString Zeresima = QStringLiteral("qxz");
inline const QString Apuracao = QStringLiteral("qxa");
// The printed documents and the spreadsheet, written when the printouts are.
inline const QString ZeresimaPdf = QStringLiteral("zeresima.pdf");
inline const QString ApuracaoPdf = QStringLiteral("apuracao.pdf");
inline const QString ApuracaoCsv = QStringLiteral("apuracao.csv");
// The printed record of acts.
inline const QString OcorrenciasPdf = QStringLiteral("ocorrencias.pdf");

// (name in the working folder, name in the archive), the two texts first.
QList<QPair<QString, QString>> Archived();

} // namespace ResultFiles
