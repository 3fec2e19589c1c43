#include "election/ESpeakSynthesis.h"

#include <QMutex>
#include <QMutexLocker>
#include <cstring>
#include <espeak-ng/speak_lib.h>

namespace {

// eSpeak NG keeps its state in globals: one phrase at a time in the whole process.
QMutex& EngineLock() {
    static QMutex lock;
    return lock;
}

struct Rendering {
    QByteArray* pcm = nullptr;
    const std::function<bool()>* keepGoing = nullptr;
};

int Collect(short* samples, int count, espeak_EVENT* events) {
    auto* rendering = static_cast<Rendering*>(events ? events->user_data : nullptr);
    if (!rendering)
        return 0;
    if (samples && count > 0)
        rendering->pcm->append(reinterpret_cast<const char*>(samples), count * int(sizeof(short)));
    if (*rendering->keepGoing && !(*rendering->keepGoing)())
        return 1;
    return 0;
}

// The sample rate, or 0 when the engine or its Brazilian voice is missing; tried once.
int Engine(QString* error) {
    static int sampleRate = -1;
    static QString failure;
    if (sampleRate < 0) {
        sampleRate =
            espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (sampleRate <= 0) {
            sampleRate = 0;
            failure = QStringLiteral("Não foi possível iniciar o sintetizador de voz (eSpeak NG).");
        } else {
            espeak_SetSynthCallback(Collect);
            espeak_VOICE voice;
            std::memset(&voice, 0, sizeof voice);
            voice.languages = "pt-br";
            if (espeak_SetVoiceByProperties(&voice) != EE_OK) {
                sampleRate = 0;
                failure = QStringLiteral("A voz em português do Brasil do eSpeak NG não foi "
                                         "encontrada.");
            } else {
                // A little slower than the engine's default: pupils listen, they do not skim.
                espeak_SetParameter(espeakRATE, 155, 0);
            }
        }
    }
    *error = failure;
    return sampleRate;
}

} // namespace

namespace ESpeakSynthesis {

SynthesizedSpeech Render(const QString& text, const std::function<bool()>& keepGoing) {
    SynthesizedSpeech speech;
    QMutexLocker locker(&EngineLock());
    speech.sampleRate = Engine(&speech.error);
    if (speech.sampleRate == 0 || text.trimmed().isEmpty())
        return speech;
    const QByteArray utf8 = text.toUtf8();
    Rendering rendering{&speech.pcm, &keepGoing};
    espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                 nullptr, &rendering);
    return speech;
}

} // namespace ESpeakSynthesis
