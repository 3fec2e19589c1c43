#pragma once

// When the election runs, from its two events in `votacao`: the one rule the record layer, the
// release station and the booth read it by.
namespace ElectionPhaseRule {

enum class Phase { NotStarted, Running, Finished };

// Finished: exactly one "ENCERRADA" row; running: exactly one "INICIADA" row and no "ENCERRADA";
// anything else has not started.
constexpr Phase FromEventCounts(int started, int finished) {
    if (finished == 1)
        return Phase::Finished;
    if (started == 1 && finished == 0)
        return Phase::Running;
    return Phase::NotStarted;
}

} // namespace ElectionPhaseRule
