/*
 * Hands out the speech output: the one set by tests if there is one, or else a new eSpeak-based
 * one.
 */
#include "election/SpeechOutput.h"

#include "election/ESpeakSpeech.h"

namespace {

// The slot is a function-local static, so it exists at its first use.
std::shared_ptr<ISpeechOutput>& TestOutput() {
    static std::shared_ptr<ISpeechOutput> output;
    return output;
}

} // namespace

namespace SpeechOutput {

std::shared_ptr<ISpeechOutput> New() {
    return TestOutput() ? TestOutput() : TESpeakSpeech::New();
}

void SetForTests(std::shared_ptr<ISpeechOutput> output) {
    TestOutput() = std::move(output);
}

} // namespace SpeechOutput
