/*
 * Stores a registry record inside RegistryPhase::Write, so the write and the phase check go
 * together. A failed statement or one that changed no row becomes an error, and a refusal is shown
 * and reported as false. Guarded runs the load steps and turns their errors into a logged entry
 * and a message.
 */
#include "admin/registry/RegistrySave.h"

#include "core/Errors.h"
#include "core/LibMessages.h"
#include "core/MessageDialog.h"
#include "data/CRUD.h"
#include "data/CRUDTable.h"
#include "data/ProgramMessages.h"

namespace RegistrySave {

bool Store(ICRUD& crud, RegistryPhase::Registry registry, bool insert, qint32 id) {
    // The phase is told whether the change is an insert or an update, and the write then runs
    // Insert or Update(id).
    return Store(crud, registry,
                 insert ? RegistryPhase::Change::Insert : RegistryPhase::Change::Update,
                 [&crud, insert, id] {
                     if (insert)
                         crud.Insert();
                     else
                         crud.Update(id);
                 });
}

bool Store(ICRUD& crud, RegistryPhase::Registry registry, RegistryPhase::Change change,
           const std::function<void()>& write) {
    const RegistryPhase::Refusal refusal = RegistryPhase::Write(registry, change, [&] {
        write();
        if (!crud.LastError().isEmpty())
            throw QuorvixError(ProgramMessages::naorealizou);
        // Updating a row deleted meanwhile affects 0 rows, which raises ms_param_not_save instead
        // of looking like a save.
        if (crud.RowsAffected() < 1)
            throw QuorvixError(LibMessages::ms_param_not_save);
    });
    if (refusal == RegistryPhase::Refusal::None)
        return true;
    ShowRefusal(registry, refusal);
    return false;
}

void ShowRefusal(RegistryPhase::Registry registry, RegistryPhase::Refusal refusal) {
    const QString reason = RegistryPhase::Reason(registry, refusal);
    // IsWarning decides between a warning dialog and an information dialog.
    if (RegistryPhase::IsWarning(refusal))
        TMessageDialog::New()->ShowWarning(reason);
    else
        TMessageDialog::New()->ShowInformation(reason);
}

void Guarded(const QString& context, const QString& message, const std::function<void()>& step) {
    try {
        step();
    } catch (const SilentAbort&) {
        // SilentAbort passes on without a log or message. Only std::exception errors are logged
        // under the context and shown.
        throw;
    } catch (const std::exception& error) {
        CRUDSupport::Log(context, ErrorText(error));
        TMessageDialog::New()->ShowError(message);
    }
}

} // namespace RegistrySave
