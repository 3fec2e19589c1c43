#pragma once

#include "widgets/platform/SoundStarted.h"

#include <QString>

namespace SoundPlayer::Platform {

// Starts the sound the system's way; see SoundPlayer::PlaySoundAsync.
SoundStarted Play(const QString& wavFile);

} // namespace SoundPlayer::Platform
