/*
 * Sends each sound request to the test player when one is set, and otherwise to the platform
 * player.
 */
#include "widgets/platform/SoundPlayer.h"

#include "widgets/platform/SoundPlayerPlatform.h"

namespace {

std::function<SoundStarted(const QString&)>& TestPlayer() {
    // Empty until a test sets it; empty selects the real player.
    static std::function<SoundStarted(const QString&)> player;
    return player;
}

} // namespace

namespace SoundPlayer {

SoundStarted PlaySoundAsync(const QString& wavFile) {
    return TestPlayer() ? TestPlayer()(wavFile) : Platform::Play(wavFile);
}

void SetPlayerForTests(std::function<SoundStarted(const QString& wavFile)> player) {
    TestPlayer() = std::move(player);
}

} // namespace SoundPlayer
