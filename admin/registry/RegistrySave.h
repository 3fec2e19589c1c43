#pragma once

#include "data/RegistryPhase.h"

#include <QString>
#include <QtGlobal>
#include <functional>

class ICRUD;

// What the registry windows share around their record: loading it, and storing it so that a
// save either stored the record or is an error (the window then stays open with what was typed).
namespace RegistrySave {

// Inserts the access class's record, or writes it over the row with that ID, in one transaction
// with the election's phase (RegistryPhase). An error when nothing was stored, also where the
// table's access class only logs its failures, and when the row to update is gone. False when
// the phase refused the save: the refusal has been shown and nothing changed.
bool Store(ICRUD& crud, RegistryPhase::Registry registry, bool insert, qint32 id);
// The same with the window's own write, which runs `crud`'s statement.
bool Store(ICRUD& crud, RegistryPhase::Registry registry, RegistryPhase::Change change,
           const std::function<void()>& write);

// Shows a refusal of the phase as the start form shows it.
void ShowRefusal(RegistryPhase::Registry registry, RegistryPhase::Refusal refusal);

// Runs a window's GetRegisterDB or GetRegisterForm: an error is logged under that name and
// shown with the given message; the window carries on with what was done.
void Guarded(const QString& context, const QString& message, const std::function<void()>& step);

} // namespace RegistrySave
