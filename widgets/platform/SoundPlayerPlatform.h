#pragma once

#include "widgets/platform/SoundPlayer.h"

namespace SoundPlayer::Platform {

// Starts the sound the system's way; see SoundPlayer::PlaySoundAsync.
SoundStarted Play(const QString& wavFile);

} // namespace SoundPlayer::Platform
