#pragma once

#include "widgets/platform/SoundStarted.h"

#include <QString>
#include <functional>

// Plays short sounds without holding up the caller.
namespace SoundPlayer {

// Starts the WAV file and returns at once, never waiting for the end of playback; the system's
// default sound plays instead when the file is missing or cannot be played.
SoundStarted PlaySoundAsync(const QString& wavFile);

// Tests stand in for the player: every request reaches `player` instead, and nothing plays.
// An empty function restores the real player.
void SetPlayerForTests(std::function<SoundStarted(const QString& wavFile)> player);

} // namespace SoundPlayer
