#pragma once

#include "data/ModelChapa.h"

#include <QString>
#include <optional>

// The booth's slate lookup: a number selects the slate whose NUMERO is exactly that text, as the
// tally counts the votes ("07" is not "7"). Reads the record connection; errors reach the caller
// with the engine's words.
namespace SlateLookup {

// The slate numbered `numero`, or none; of two slates with one number (the registry forbids it),
// the first registered.
std::optional<TModelChapa> ByNumber(const QString& numero);
// Whether any slate is registered.
bool AnyRegistered();

} // namespace SlateLookup
