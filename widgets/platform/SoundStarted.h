#pragma once

// What SoundPlayer::PlaySoundAsync started.
enum class SoundStarted { File, DefaultSound };
