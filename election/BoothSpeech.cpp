/*
 * Turns the booth's events into speech through the ISpeechOutput it is given, and says nothing
 * unless IsOn() (the booth's F2 switch or the voter's request). SayAlone silences the output
 * before speaking, and plain Say queues behind what is playing. Three flags carry state between
 * calls. cuttable_ lets the next digit silence guidance. confirmationDue_ carries "audio was on"
 * from Confirmed() to ConfirmationSound(). confirmationQueued_ lets the next voter's greeting wait
 * behind "Voto confirmado" instead of cutting it.
 */
#include "election/BoothSpeech.h"

#include "election/PcmSound.h"
#include "widgets/platform/SoundPlayer.h"

#include <QStringList>

namespace {

// Slate descriptions are typed in capitals; read as words, not letter by letter.
QString AsWords(const QString& description) {
    // Example: "  CHAPA   VERDE " becomes "chapa verde" and then "Chapa Verde"; an empty
    // description splits into one empty word, which is skipped, so "" comes back.
    QStringList words = description.simplified().toLower().split(QLatin1Char(' '));
    for (QString& word : words) {
        if (!word.isEmpty())
            word[0] = word.at(0).toUpper();
    }
    return words.join(QLatin1Char(' '));
}

} // namespace

TBoothSpeech::TBoothSpeech(std::shared_ptr<ISpeechOutput> output) : output_(std::move(output)) {}

void TBoothSpeech::Say(const QString& phrase) {
    if (IsOn())
        output_->Say(phrase);
}

// Silences and clears both flags even when audio is off, so no earlier cuttable or queued phrase
// outlives this call.
void TBoothSpeech::SayAlone(const QString& phrase) {
    output_->Silence();
    cuttable_ = false;
    confirmationQueued_ = false;
    Say(phrase);
}

void TBoothSpeech::SayCuttable(const QString& phrase) {
    SayAlone(phrase);
    // Set after SayAlone, because SayAlone resets it.
    cuttable_ = true;
}

void TBoothSpeech::SwitchAudio() {
    // Turning off: the phrase is asked for while IsOn() still holds, then both flags drop. Turning
    // on: boothOn_ is raised first so the phrase passes IsOn().
    if (IsOn()) {
        SayAlone(QStringLiteral("Áudio desligado"));
        boothOn_ = false;
        voterOn_ = false;
    } else {
        boothOn_ = true;
        SayCuttable(QStringLiteral("Áudio ligado"));
    }
}

void TBoothSpeech::VoterShown(bool audioRequested) {
    voterOn_ = audioRequested;
    const QString greeting =
        QStringLiteral("Olá! Digite o número da sua chapa e aperte confirma, a tecla Enter. "
                       "Tecla menos: voto em branco. Tecla vírgula ou Del: corrige.");
    // The last voter's "Voto confirmado" is heard to the end; nothing else of that voter is left.
    if (confirmationQueued_) {
        // Say without Silence queues the greeting after the confirmation rather than cutting it.
        confirmationQueued_ = false;
        Say(greeting);
        cuttable_ = true;
    } else {
        SayCuttable(greeting);
    }
}

void TBoothSpeech::VoterGone() {
    output_->Silence();
    voterOn_ = false;
    cuttable_ = false;
    confirmationQueued_ = false;
}

void TBoothSpeech::Digit(const QString& digit) {
    // Guidance is cut by the first digit; later digits queue after each other.
    if (cuttable_)
        SayAlone(digit);
    else
        Say(digit);
}

void TBoothSpeech::SlateFound(const QString& number, const QString& description, bool complete) {
    if (!description.isEmpty())
        Say(QStringLiteral("Chapa ") + number + QStringLiteral(", ") + AsWords(description));
    else if (complete)
        Say(QStringLiteral("Número inexistente, voto nulo"));
}

void TBoothSpeech::Blank() {
    SayAlone(QStringLiteral("Voto em branco"));
}

void TBoothSpeech::Corrected() {
    SayAlone(QStringLiteral("Corrigido"));
}

void TBoothSpeech::Confirmed() {
    // Read before voterOn_ is cleared below, so a voter who asked for audio still gets the
    // confirmation.
    confirmationDue_ = IsOn();
    output_->Silence();
    cuttable_ = false;
    confirmationQueued_ = false;
    voterOn_ = false;
}

void TBoothSpeech::ConfirmationSound(const QString& soundFile) {
    const bool speak = confirmationDue_;
    confirmationDue_ = false;
    // Falls back to SoundPlayer when audio is off or the WAV reads empty; only a chime sent
    // through the output is queued ahead of the phrase.
    const PcmSound chime = speak ? PcmSoundFile::ReadWav(soundFile) : PcmSound();
    if (chime.IsEmpty())
        SoundPlayer::PlaySoundAsync(soundFile);
    else
        output_->Play(chime);
    if (speak) {
        // output_ is called directly: voterOn_ was already cleared in Confirmed(), so Say() could
        // refuse a phrase that speak says is due.
        output_->Say(QStringLiteral("Voto confirmado"));
        confirmationQueued_ = true;
    }
}

void TBoothSpeech::Notice(const QString& text) {
    SayCuttable(text);
}

void TBoothSpeech::LookSwitched(bool highContrast) {
    SayCuttable(highContrast ? QStringLiteral("Alto contraste ligado")
                             : QStringLiteral("Alto contraste desligado"));
}
