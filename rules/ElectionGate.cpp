#include "rules/ElectionGate.h"

#include "core/db/DbDialect.h"
#include "core/db/SqlStatement.h"

namespace {

// The election's two events, counted through the index on SITUACAO: the votes are not read.
const QString EventCounts =
    QStringLiteral("(select count(*) from votacao where SITUACAO = 'INICIADA') as INICIADA, "
                   "(select count(*) from votacao where SITUACAO = 'ENCERRADA') as ENCERRADA");

ElectionGate::Phase PhaseOf(const DataSet& counts) {
    return ElectionPhaseRule::FromEventCounts(
        counts.FieldValue(QStringLiteral("INICIADA")).toInt(),
        counts.FieldValue(QStringLiteral("ENCERRADA")).toInt());
}

} // namespace

namespace ElectionGate {

Phase ElectionPhase(QSqlDatabase db) {
    return PhaseOf(
        SqlStatement::Run(db, QStringLiteral("select ") + EventCounts, SqlParams()).rows);
}

Refusal Check(QSqlDatabase db) {
    return Verdict(db, SqlStatement::Run(db, CheckStatement(db), SqlParams()).rows);
}

QString CheckStatement(const QSqlDatabase& db, const QString& columns) {
    // One statement while the election takes votes: the open shift, locked on MariaDB, with the
    // events read alongside (plain reads there: only the shift is locked).
    return QStringLiteral("select t.ID, ") + EventCounts + columns +
           QStringLiteral(" from turno t where t.STATUS = 'ABERTO'") + DbDialect::ForUpdate(db);
}

Refusal Verdict(QSqlDatabase db, const DataSet& open) {
    if (open.RecordCount() == 1) {
        const Phase phase = PhaseOf(open);
        if (phase == Phase::Finished)
            return Refusal::Finished;
        return phase == Phase::Running ? Refusal::None : Refusal::NotStarted;
    }
    // No shift open (or several): a closed election is still the plainest reason.
    return ElectionPhase(db) == Phase::Finished ? Refusal::Finished : Refusal::NoOpenShift;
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
    return QString();
}

} // namespace ElectionGate
