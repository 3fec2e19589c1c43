#pragma once

#include <QString>

// What PlaySoundAsync started.
enum class SoundStarted { File, DefaultSound };

// Plays short sounds without holding up the caller.
namespace SoundPlayer {

// Starts the WAV file and returns at once, never waiting for the end of playback; the system's
// default sound plays instead when the file is missing or cannot be played.
SoundStarted PlaySoundAsync(const QString& wavFile);

} // namespace SoundPlayer
