/*
 * Assembles what a printed zero report or tally shows. Read first loads the printout file's lines,
 * the digest of its bytes and the figures parsed from those lines. It then reads the school, the
 * shifts and, for the tally, the class turnout from the database, and last the anchor of the
 * record of acts. FileName, DocumentName and QrPayload all depend on kind.
 */
#include "rules/results/ResultDocument.h"

#include "core/Errors.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "data/ActRecord.h"
#include "rules/results/PrintoutDigest.h"
#include "rules/results/ResultFiles.h"
#include "rules/results/ResultQrPayload.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

// Accepts a date-time value directly, or else text in "yyyy-MM-dd HH:mm:ss" form. It returns empty
// when neither parse works or the year is before 1900; otherwise it returns "dd/MM/yyyy HH:mm".
QString WhenText(const QVariant& value) {
    QDateTime when = value.toDateTime();
    if (!when.isValid())
        when = QDateTime::fromString(value.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The zero date stands for a time not recorded yet.
    if (!when.isValid() || when.date().year() < 1900)
        return {};
    return when.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

} // namespace

QString TResultDocument::FileNameOf(Kind kind) {
    return kind == Kind::Zeresima ? ResultFiles::Zeresima : ResultFiles::Apuracao;
}

QString TResultDocument::DocumentName() const {
    return kind == Kind::Zeresima ? QStringLiteral("ZERÉSIMA")
                                  : QStringLiteral("BOLETIM DE APURAÇÃO");
}

// The document word in the QR text is unaccented, unlike DocumentName.
QString TResultDocument::QrPayload() const {
    return ResultQrCode::Payload(kind == Kind::Zeresima ? QStringLiteral("ZERESIMA")
                                                        : QStringLiteral("APURACAO"),
                                 figuras, digest, registro, atos);
}

TResultDocument TResultDocument::Read(Kind kind) {
    TResultDocument document;
    document.kind = kind;
    // kind is set first because FileName derives the file from it.
    const QString file = document.FileName();
    // The missing file is checked before any reading, so the user gets this message rather than a
    // read error.
    if (!QFileInfo(file).isFile())
        throw QuorvixError(QStringLiteral("Arquivo ainda não foi gerado."));
    document.linhas = ReadPrintoutLines(file);
    // The digest is taken from the file's bytes on its own, apart from the decoded lines.
    document.digest = PrintoutDigest::OfFile(file);
    document.figuras = TPrintoutFigures::Parse(document.linhas);

    const auto query = TQuery::New();
    // Only the first institution row in ID order supplies the school's fields.
    DataSet& school =
        query->SQL(QStringLiteral("select * from instituicao order by ID")).Open().DataSet();
    school.First();
    document.escola = school.FieldByName(QStringLiteral("NOME"));
    document.titulo = school.FieldByName(QStringLiteral("TITULO"));
    document.cidade = school.FieldByName(QStringLiteral("CIDADE"));
    document.uf = school.FieldByName(QStringLiteral("UF"));
    document.responsavel = school.FieldByName(QStringLiteral("RESPONSAVEL"));

    DataSet& shifts = query
                          ->SQL(QStringLiteral("select TURNO, PRESIDENTE, MESARIO, ABERTURA, "
                                               "FECHAMENTO from turno order by ID"))
                          .Open()
                          .DataSet();
    // One TShiftSigners per row of turno, in ID order; the opening and closing times pass through
    // WhenText.
    for (int row = 0; row < shifts.RecordCount(); ++row) {
        document.turnos << TShiftSigners{shifts.Value(row, QStringLiteral("TURNO")).toString(),
                                         shifts.Value(row, QStringLiteral("PRESIDENTE")).toString(),
                                         shifts.Value(row, QStringLiteral("MESARIO")).toString(),
                                         WhenText(shifts.Value(row, QStringLiteral("ABERTURA"))),
                                         WhenText(shifts.Value(row, QStringLiteral("FECHAMENTO")))};
    }
    // Only the tally carries class turnout; a zero report leaves turmas empty.
    if (kind == Kind::Apuracao)
        document.turmas = TClassTurnout::Read(*query);
    const QSqlDatabase db = TConnection::New()->GetConnection();
    if (OcorrenciasTable::Exists(db)) {
        const QList<OcorrenciaRow> rows = OcorrenciasTable::All(db);
        // A zero report anchors the record at its start and a tally at its close. Without the
        // table, registro stays empty and atos stays 0, and the QR payload then leaves out its
        // record lines.
        const ActRecord::Anchor anchor =
            kind == Kind::Zeresima ? ActRecord::AtStart(rows) : ActRecord::AtClose(rows);
        document.registro = anchor.head;
        document.atos = anchor.acts;
    }
    return document;
}
