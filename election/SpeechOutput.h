#pragma once

#include "election/SpeechOutputInterface.h"

#include <memory>

namespace SpeechOutput {

// A speech of one's own: eSpeak NG played on the default audio output, on a thread of its own
// that ends with the last reference. Without a synthesizer or an audio device it stays silent,
// quietly.
std::shared_ptr<ISpeechOutput> New();

// Tests stand in for the speech of every New() that follows; nullptr restores the real one.
void SetForTests(std::shared_ptr<ISpeechOutput> output);

} // namespace SpeechOutput
