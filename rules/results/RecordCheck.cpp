/*
 * Builds the check of the record of acts. Of combines the chain verification, the last close and
 * the head at the close (all from ActRecord) with an optional typed head. Run feeds Of the rows of
 * the ocorrências table from the database. Report turns the resulting fields into lines of text.
 */
#include "rules/results/RecordCheck.h"

#include "core/Errors.h"
#include "core/db/Connection.h"

#include <QRegularExpression>

namespace {

// Removes every whitespace character and lowercases the rest, then accepts only exactly 64 hex
// digits. Anything else returns an empty string, which Of treats as a refusal. For example, a head
// typed in groups separated by spaces and in capitals comes back as one 64-character lowercase
// string.
QString Normalized(const QString& typed) {
    QString text = typed;
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    text = text.toLower();
    static const QRegularExpression hash(QStringLiteral("^[0-9a-f]{64}$"));
    return hash.match(text).hasMatch() ? text : QString();
}

// One indented line per act: number, moment, computer and act, plus the detail in parentheses only
// when the row has one.
QString RowLine(const OcorrenciaRow& row) {
    return QStringLiteral("   nº %1  %2  %3  %4%5")
        .arg(row.id)
        .arg(row.momento, row.computador, row.ato,
             row.detalhe.isEmpty() ? QString() : QStringLiteral(" (") + row.detalhe + ')');
}

} // namespace

TRecordCheck TRecordCheck::Of(const QList<OcorrenciaRow>& rows, const QString& typed) {
    TRecordCheck check;
    // A blank typed text is not an error: typedHead stays empty, and HeadMatches and Passed then
    // leave the typed head out of the verdict.
    if (!typed.trimmed().isEmpty()) {
        check.typedHead = Normalized(typed);
        if (check.typedHead.isEmpty())
            throw QuorvixError(QStringLiteral("O hash do registro digitado não é um hash: são 64 "
                                              "letras e algarismos (0 a 9, a a f)."));
    }
    check.chain = ActRecord::Verify(rows);
    const int close = ActRecord::LastCloseIndex(rows);
    check.closed = close >= 0;
    check.atClose = ActRecord::AtClose(rows);
    // Only the rows after the last close are kept. For example, with 7 rows and the close at index
    // 4, afterClose holds rows 5 and 6. Without a close it stays empty.
    if (check.closed)
        check.afterClose = rows.mid(close + 1);
    return check;
}

TRecordCheck TRecordCheck::Run(const QString& typed) {
    const QSqlDatabase db = TConnection::New()->GetConnection();
    // A database without the table is checked as an empty record, so Report says there is no
    // record instead of Run throwing.
    return Of(OcorrenciasTable::Exists(db) ? OcorrenciasTable::All(db) : QList<OcorrenciaRow>(),
              typed);
}

QStringList TRecordCheck::Report() const {
    QStringList lines;
    lines << QStringLiteral("REGISTRO DE OCORRÊNCIAS");
    // With no rows, Report gives only the heading and one sentence: no head, no typed comparison
    // and no acts after the close.
    if (chain.rows.isEmpty()) {
        lines << QStringLiteral("O banco de dados não tem registro de ocorrências.");
        return lines;
    }
    if (chain.Intact())
        lines << QStringLiteral("O registro está íntegro: %1 atos, cada um encadeado ao anterior.")
                     .arg(chain.rows.size());
    else
        lines << QStringLiteral("O REGISTRO FOI ALTERADO a partir do ato nº %1: %2")
                     .arg(chain.brokenAt)
                     .arg(chain.problem);
    if (!closed) {
        lines << QStringLiteral("A eleição não foi encerrada; último hash: ") + chain.head;
    } else {
        lines << QStringLiteral("Último hash no encerramento (%1 atos):").arg(atClose.acts)
              << QStringLiteral("   ") + atClose.head;
    }
    // This line appears only when a head was typed. The typed head is compared with the head at
    // the close, not with the current head of the chain.
    if (!typedHead.isEmpty())
        lines << (HeadMatches()
                      ? QStringLiteral("O hash do registro impresso confere com o banco de dados.")
                      : QStringLiteral("O hash do registro impresso NÃO confere com o banco de "
                                       "dados: ") +
                            typedHead);
    if (closed) {
        if (afterClose.isEmpty())
            lines << QStringLiteral("Nenhum ato depois do encerramento.");
        else
            lines << QStringLiteral("%1 ato(s) depois do encerramento:").arg(afterClose.size());
        for (const OcorrenciaRow& row : afterClose)
            lines << RowLine(row);
    }
    return lines;
}
