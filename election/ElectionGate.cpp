/*
 * Decides whether voting may proceed, from the INICIADA and ENCERRADA events in votacao and the
 * open rows of turno. ElectionPhase and IsShiftOpen each read one table. Check combines them into
 * one Refusal, and Reason gives its message.
 */
#include "election/ElectionGate.h"

#include "core/db/DbDialect.h"
#include "core/db/SqlStatement.h"

namespace ElectionGate {

Phase ElectionPhase(QSqlDatabase db) {
    // Looked up through the index: the votes around the two events are not read.
    const DataSet counts =
        SqlStatement::Run(db,
                          QStringLiteral("select SITUACAO, count(*) as N from votacao where "
                                         "SITUACAO in ('INICIADA', 'ENCERRADA') group by SITUACAO"),
                          SqlParams())
            .rows;
    // The query returns only those two SITUACAO values, so any row that is not INICIADA holds the
    // ENCERRADA count.
    int started = 0;
    int finished = 0;
    for (int row = 0; row < counts.RecordCount(); ++row) {
        const int count = counts.Value(row, QStringLiteral("N")).toInt();
        if (counts.Value(row, QStringLiteral("SITUACAO")).toString() == QStringLiteral("INICIADA"))
            started = count;
        else
            finished = count;
    }
    // Exactly one ENCERRADA means Finished, whatever the start count. Two INICIADA rows, or none,
    // fall through to NotStarted.
    if (finished == 1)
        return Phase::Finished;
    if (started == 1 && finished == 0)
        return Phase::Running;
    return Phase::NotStarted;
}

bool IsShiftOpen(QSqlDatabase db) {
    const SqlResult open = SqlStatement::Run(
        db,
        QStringLiteral("select ID from turno where STATUS = 'ABERTO'") + DbDialect::ForUpdate(db),
        SqlParams());
    // Exactly one open shift counts; none or several read as closed.
    return open.rows.RecordCount() == 1;
}

Refusal Check(QSqlDatabase db) {
    // The shift query runs first, before the votes are counted.
    const bool shiftOpen = IsShiftOpen(db);
    const Phase phase = ElectionPhase(db);
    // A closed election is the plainest reason, also once its shift is closed.
    if (phase == Phase::Finished)
        return Refusal::Finished;
    if (!shiftOpen)
        return Refusal::NoOpenShift;
    return phase == Phase::Running ? Refusal::None : Refusal::NotStarted;
}

QString Reason(Refusal refusal) {
    switch (refusal) {
    case Refusal::None:
        break;
    case Refusal::NotStarted:
        return QStringLiteral("A eleição não foi iniciada.");
    case Refusal::Finished:
        return QStringLiteral("A eleição já foi encerrada.");
    case Refusal::NoOpenShift:
        return QStringLiteral("Não há turno aberto.");
    }
    // Refusal::None gives an empty message.
    return QString();
}

} // namespace ElectionGate
