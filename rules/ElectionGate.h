#pragma once

#include "core/db/DataSet.h"
#include "data/ElectionPhaseRule.h"

#include <QSqlDatabase>
#include <QString>

// Whether voters may be released and votes taken now: the election started and not closed, and
// one shift open. Read afresh on the connection given, usually inside the transaction of the
// release or the vote it guards.
namespace ElectionGate {

using Phase = ElectionPhaseRule::Phase;
enum class Refusal { None, NotStarted, Finished, NoOpenShift };

// The phase by ElectionPhaseRule, its events counted on `db`.
Phase ElectionPhase(QSqlDatabase db);
// Needs exactly one shift with STATUS "ABERTO". Inside a transaction on MariaDB the open shift's
// row stays locked until the commit, so the shift cannot be closed under a release or a vote that
// has just found it open (SQLite's write transaction holds the whole file anyway); nothing else is
// locked, so every guarded transaction takes its locks in the same order.
Refusal Check(QSqlDatabase db);

// Check's one statement with `columns` (", expr as NAME ...") read alongside, so a caller that
// needs more from the same moment makes no statement of its own; and the verdict on its rows.
QString CheckStatement(const QSqlDatabase& db, const QString& columns = QString());
Refusal Verdict(QSqlDatabase db, const DataSet& open);

// Why nothing may happen now, as one sentence for the user.
QString Reason(Refusal refusal);

} // namespace ElectionGate
