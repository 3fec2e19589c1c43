#include "widgets/platform/SoundPlayerPlatform.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSoundEffect>
#include <QUrl>

namespace {

// One effect per file, made once and never deleted: Qt 6.4 may wait forever for its sample
// loader when an effect is deleted, and without an audio device an effect reports "playing"
// forever. Held through a pointer that lives to the end of the process.
QHash<QString, QSoundEffect*>& Effects() {
    static auto* effects = new QHash<QString, QSoundEffect*>;
    return *effects;
}

// Only a RIFF/WAVE file goes to the sample loader, which waits forever on some broken files.
bool LooksLikeWav(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(12);
    return file.size() > 44 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
}

QSoundEffect* EffectFor(const QString& path) {
    QSoundEffect*& effect = Effects()[path];
    if (!effect) {
        effect = new QSoundEffect;
        QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
            if (effect->status() == QSoundEffect::Error)
                QApplication::beep();
        });
        effect->setSource(QUrl::fromLocalFile(path));
    }
    return effect;
}

} // namespace

namespace SoundPlayer::Platform {

SoundStarted Play(const QString& wavFile) {
    const QFileInfo file(wavFile);
    if (!QCoreApplication::instance() || !file.isFile() || !LooksLikeWav(file.absoluteFilePath())) {
        QApplication::beep();
        return SoundStarted::DefaultSound;
    }
    EffectFor(file.absoluteFilePath())->play();
    return SoundStarted::File;
}

} // namespace SoundPlayer::Platform
