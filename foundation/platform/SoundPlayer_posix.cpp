#include "platform/SoundPlayer.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

namespace {

// The effect playing now. Without an audio device an effect reports "playing" forever, so
// nothing ever waits for its end: the next sound simply replaces it.
QPointer<QSoundEffect>& Current() {
    static QPointer<QSoundEffect> effect;
    return effect;
}

} // namespace

namespace SoundPlayer {

SoundStarted PlaySoundAsync(const QString& wavFile) {
    const QFileInfo file(wavFile);
    if (!file.isFile() || !QCoreApplication::instance()) {
        QApplication::beep();
        return SoundStarted::DefaultSound;
    }
    if (Current())
        Current()->deleteLater();
    auto* effect = new QSoundEffect(QCoreApplication::instance());
    Current() = effect;
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
        if (effect->status() == QSoundEffect::Error)
            QApplication::beep();
    });
    effect->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    effect->play();
    return SoundStarted::File;
}

} // namespace SoundPlayer
