#include "registry/RegistrySave.h"

#include "CRUD.h"
#include "CRUDTable.h"
#include "ProgramMessages.h"
#include "core/Errors.h"
#include "core/LibMessages.h"
#include "db/Query.h"
#include "ui/MessageDialog.h"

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
