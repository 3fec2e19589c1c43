#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

class ICRUD;

// What the registry windows share around their record: loading it, and storing it so that a
// save either stored the record or is an error (the window then stays open with what was typed).
namespace RegistrySave {

// Inserts the access class's record, or writes it over the row with that ID. An error when
// nothing was stored, also where the table's access class only logs its failures, and when the
// row to update is gone.
void Store(ICRUD& crud, bool insert, qint32 id);

// Runs a window's GetRegisterDB or GetRegisterForm: an error is logged under that name and
// shown with the given message; the window carries on with what was done.
void Guarded(const QString& context, const QString& message, const std::function<void()>& step);

} // namespace RegistrySave
