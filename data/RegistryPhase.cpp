/*
 * Decides, inside the change's own transaction, whether the election's phase lets a registry
 * change or the voter list be imported. ReadEvents reads the event rows with the dialect's
 * shared-lock suffix and counts starts and closes. Check and CheckImport turn those counts into a
 * Refusal, and Write runs Check and the caller's write in one transaction. Reason, ImportReason
 * and IsWarning translate a Refusal for the windows.
 */
#include "data/RegistryPhase.h"

#include "core/db/DbDialect.h"
#include "core/db/SqlStatement.h"
#include "core/db/Transaction.h"

namespace {

struct Events {
    int started = 0;
    int finished = 0;
};

// The event rows themselves, not counts: a locking read takes its locks on the rows it returns
// and, through the index on SITUACAO, on the places a new event row would go.
Events ReadEvents(QSqlDatabase db) {
    const DataSet rows =
        SqlStatement::Run(db,
                          QStringLiteral("select SITUACAO from votacao where SITUACAO in "
                                         "('INICIADA', 'ENCERRADA')") +
                              DbDialect::ForShare(db),
                          SqlParams())
            .rows;
    Events events;
    // Any row that is not INICIADA counts as a close, since the query returns only the two states.
    for (int row = 0; row < rows.RecordCount(); ++row) {
        if (rows.Value(row, QStringLiteral("SITUACAO")).toString() == QLatin1String("INICIADA"))
            ++events.started;
        else
            ++events.finished;
    }
    return events;
}

} // namespace

namespace RegistryPhase {

Refusal Check(QSqlDatabase db, Registry registry, Change change) {
    const Events events = ReadEvents(db);
    // The election's states as every window reads them.
    if (events.finished == 1)
        return Refusal::Finished;
    // No events, or an odd pair such as two starts, is treated as before the start. With one start
    // and no close, only an insert into poll workers or the school passes; updating a poll worker,
    // for example, gives Running.
    if (events.started != 1 || events.finished != 0)
        return Refusal::None;
    const bool addsOfficer = change == Change::Insert &&
                             (registry == Registry::PollWorkers || registry == Registry::School);
    return addsOfficer ? Refusal::None : Refusal::Running;
}

Refusal CheckImport(QSqlDatabase db) {
    const Events events = ReadEvents(db);
    // Stricter than Check: any close, or any start at all, refuses the import.
    if (events.finished > 0)
        return Refusal::Finished;
    return events.started > 0 ? Refusal::Running : Refusal::None;
}

Refusal Write(Registry registry, Change change, const std::function<void()>& write) {
    TTransaction transaction;
    const Refusal refusal = Check(transaction.Connection(), registry, change);
    // Returns before `write` and Commit are reached, so a refused change writes nothing.
    if (refusal != Refusal::None)
        return refusal;
    write();
    transaction.Commit();
    return Refusal::None;
}

QString Reason(Registry registry, Refusal refusal) {
    switch (refusal) {
    case Refusal::None:
        break;
    case Refusal::Running:
        return registry == Registry::Voters ? QStringLiteral("Eleição já foi iniciada.")
                                            : QStringLiteral("Eleição foi iniciada");
    case Refusal::Finished:
        return QStringLiteral("Eleição está finalizada");
    }
    return QString();
}

QString ImportReason(Refusal refusal) {
    return refusal == Refusal::Finished  ? QStringLiteral("Eleição está finalizada")
           : refusal == Refusal::Running ? QStringLiteral("Eleição foi iniciada")
                                         : QString();
}

bool IsWarning(Refusal refusal) {
    return refusal == Refusal::Running;
}

} // namespace RegistryPhase
