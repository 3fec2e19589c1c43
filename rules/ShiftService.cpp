/*
 * Opens and updates shifts, each in its own transaction that also appends an act. Open locks the
 * open shifts before inserting, so one station at a time can open a shift. Update writes the
 * fields over the stored shift and logs it as a close or as a changed record. After the commit it
 * asks for the closing rebuild when the new status is FECHADO. Failures are read from LastError
 * and thrown before Commit.
 */
#include "rules/ShiftService.h"

#include "core/Errors.h"
#include "core/LibMessages.h"
#include "core/db/DbDialect.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "data/ActRecord.h"
#include "data/CRUDTurno.h"
#include "data/ModelTurno.h"
#include "rules/ClosingRebuild.h"

namespace {

// The record layer logs and swallows its errors: a shift that was not stored is a failure here.
void ThrowIfNotStored(const ICRUD& crud) {
    if (!crud.LastError().isEmpty())
        throw QuorvixError(LibMessages::ms_param_not_save + QStringLiteral("\n") +
                           crud.LastError());
}

QString ShiftDetail(const TModelTurno& shift) {
    return QStringLiteral("turno ") + shift.TURNO + QStringLiteral(", presidente ") +
           shift.PRESIDENTE + QStringLiteral(", mesário ") + shift.MESARIO;
}

} // namespace

std::shared_ptr<IShiftService> TShiftService::New() {
    return std::make_shared<TShiftService>();
}

ShiftOutcome TShiftService::Open(const std::shared_ptr<TModelTurno>& shift) {
    TTransaction transaction;
    // Stations opening a shift at once wait for each other here; the first one wins.
    const int open = TQuery::New()
                         ->SQL(QStringLiteral("select ID from turno where STATUS = 'ABERTO'") +
                               DbDialect::ForUpdate(transaction.Connection()))
                         .Open()
                         .DataSet()
                         .RecordCount();
    // Returning before Commit leaves the transaction without the insert, and the lock is released
    // with it.
    if (open > 0)
        return ShiftOutcome::AnotherShiftOpen;
    const auto crud = TCRUDTurno::New(shift);
    crud->Insert();
    ThrowIfNotStored(*crud);
    ActRecord::Append(transaction.Connection(), ActRecord::Act::TurnoAberto, ShiftDetail(*shift));
    transaction.Commit();
    return ShiftOutcome::Stored;
}

void TShiftService::Update(qint32 id, const std::shared_ptr<TModelTurno>& shift) {
    TTransaction transaction;
    const auto crud = TCRUDTurno::New(shift);
    crud->Update(id);
    ThrowIfNotStored(*crud);
    const bool closed = shift->STATUS == QStringLiteral("FECHADO");
    // A close is logged with the plain detail. Any other change is prefixed with the shift's ID,
    // as in "turno ID 7: turno …".
    ActRecord::Append(
        transaction.Connection(),
        closed ? ActRecord::Act::TurnoFechado : ActRecord::Act::CadastroAlterado,
        (closed ? QString()
                : QStringLiteral("turno ID ") + QString::number(id) + QStringLiteral(": ")) +
            ShiftDetail(*shift));
    transaction.Commit();
    // Only after Commit, so the stored close stands even if the rebuild fails, which is only
    // logged.
    if (shift->STATUS == QStringLiteral("FECHADO"))
        ClosingRebuild::AfterShiftClose();
}
