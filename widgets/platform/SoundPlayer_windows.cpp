#include "widgets/platform/SoundPlayerPlatform.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

#include <mmsystem.h>

namespace SoundPlayer::Platform {

SoundStarted Play(const QString& wavFile) {
    const QString path = QDir::toNativeSeparators(QFileInfo(wavFile).absoluteFilePath());
    // Asynchronous alone: returns at once, and the system's default sound plays for a missing file.
    sndPlaySoundW(reinterpret_cast<LPCWSTR>(path.utf16()), SND_ASYNC);
    return QFileInfo(wavFile).isFile() ? SoundStarted::File : SoundStarted::DefaultSound;
}

} // namespace SoundPlayer::Platform
