#include "admin/registry/RegistrySave.h"

#include "core/Errors.h"
#include "core/LibMessages.h"
#include "core/MessageDialog.h"
#include "core/db/Query.h"
#include "data/CRUD.h"
#include "data/CRUDTable.h"
#include "data/ProgramMessages.h"

namespace RegistrySave {

void Store(ICRUD& crud, bool insert, qint32 id) {
    if (insert)
        crud.Insert();
    else
        crud.Update(id);
    if (!crud.LastError().isEmpty())
        throw QuorvixError(ProgramMessages::naorealizou);
    // The access classes run on the shared query, which counts the rows the statement matched.
    if (TQuery::New()->RowsAffected() < 1)
        throw QuorvixError(LibMessages::ms_param_not_save);
}

void Guarded(const QString& context, const QString& message, const std::function<void()>& step) {
    try {
        step();
    } catch (const SilentAbort&) {
        throw;
    } catch (const std::exception& error) {
        CRUDSupport::Log(context, ErrorText(error));
        TMessageDialog::New()->ShowError(message);
    }
}

} // namespace RegistrySave
