#pragma once

#include "election/SpeechOutput.h"

#include <QString>
#include <memory>

// What the booth says aloud to the voter, step by step, while audio is on: the booth's own
// switch (F2) or the release station's request for the voter at the booth.
class TBoothSpeech {
public:
    explicit TBoothSpeech(std::shared_ptr<ISpeechOutput> output);

    bool IsOn() const { return boothOn_ || voterOn_; }
    // F2: on turns off (for this voter too), off turns on; each said aloud.
    void SwitchAudio();

    // A new voter at the booth: whatever was still being said goes; audio follows the booth's
    // switch or the voter's request.
    void VoterShown(bool audioRequested);
    // The voter at the booth is no longer released.
    void VoterGone();

    // A digit went into a box.
    void Digit(const QString& digit);
    // The lookup of the number in the boxes: the slate's description, or empty for none.
    // With one digit and no slate nothing is said yet: a second digit may still make it one.
    void SlateFound(const QString& number, const QString& description, bool complete);
    void Blank();
    void Corrected();
    // The vote is stored: the rest of the voter's guidance goes.
    void Confirmed();
    // "FIM" is up: the confirmation sound, then "Voto confirmado" for a voter who had audio. The
    // sound goes through the speech then, so the phrase never covers it; otherwise it plays on
    // its own.
    void ConfirmationSound(const QString& soundFile);
    // A message the booth shows the voter.
    void Notice(const QString& text);
    void LookSwitched(bool highContrast);

private:
    void Say(const QString& phrase);
    void SayAlone(const QString& phrase);
    // Guidance a key cuts short: the voter who knows the way types at once.
    void SayCuttable(const QString& phrase);

    std::shared_ptr<ISpeechOutput> output_;
    bool boothOn_ = false;
    bool voterOn_ = false;
    // What is being said may be cut by the next digit.
    bool cuttable_ = false;
    // The vote is stored and audio was on: the confirmation is still to be said.
    bool confirmationDue_ = false;
    // "Voto confirmado" may still be playing: the next voter's greeting waits for it.
    bool confirmationQueued_ = false;
};
