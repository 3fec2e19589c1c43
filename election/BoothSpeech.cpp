#include "election/BoothSpeech.h"

#include <QStringList>

namespace {

// Slate descriptions are typed in capitals; read as words, not letter by letter.
QString AsWords(const QString& description) {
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

void TBoothSpeech::SayAlone(const QString& phrase) {
    output_->Silence();
    Say(phrase);
}

void TBoothSpeech::SwitchAudio() {
    if (IsOn()) {
        SayAlone(QStringLiteral("Áudio desligado"));
        boothOn_ = false;
        voterOn_ = false;
    } else {
        boothOn_ = true;
        SayAlone(QStringLiteral("Áudio ligado"));
    }
}

void TBoothSpeech::VoterShown(bool audioRequested) {
    voterOn_ = audioRequested;
    SayAlone(QStringLiteral("Olá! Digite o número da sua chapa e aperte confirma, a tecla Enter. "
                            "Tecla menos: voto em branco. Tecla vírgula: corrige."));
}

void TBoothSpeech::VoterGone() {
    output_->Silence();
    voterOn_ = false;
}

void TBoothSpeech::Digit(const QString& digit) {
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
    SayAlone(QStringLiteral("Voto confirmado"));
    voterOn_ = false;
}

void TBoothSpeech::Notice(const QString& text) {
    SayAlone(text);
}

void TBoothSpeech::LookSwitched(bool highContrast) {
    SayAlone(highContrast ? QStringLiteral("Alto contraste ligado")
                          : QStringLiteral("Alto contraste desligado"));
}
