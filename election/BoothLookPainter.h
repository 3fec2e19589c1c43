#pragma once

#include "election/BoothLook.h"

class TFormPadrao;

// Puts a look on the booth window: the colours and type sizes of every panel, label and key,
// found by their names and, for the fixed texts, by their "boothRole" property ("caption",
// "heading", "instruction", "rule", "help").
namespace BoothLookPainter {

void Apply(TFormPadrao* booth, const TBoothLook& look);

} // namespace BoothLookPainter
