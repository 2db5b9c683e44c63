/*
 * Checks the audio manager against a silent mixer, and the cleaning of banner picture names. The
 * manager remembers the current music by name and sets volumes per channel, so the tests read the
 * mixer's state after each call instead of listening for sound.
 */
#include <gtest/gtest.h>

#include "engine/audio/mixer.h"
#include "engine/automation/trace.h"
#include "services/audioManager.h"
#include "services/bannerZarn.h"

using namespace hangman;

namespace {
// The shipped sounds, so the silent mixer can measure how long they play.
AudioManager::PathResolver asIs() {
    return [](const std::string& p) { return std::string(QUENDO_SOURCE_DIR) + "/" + p; };
}
}  // namespace

TEST(AudioManager, SameMusicGoesOnAndStopForgetsIt) {
    engine::Trace trace;
    engine::SilentMixer mixer(trace);
    AudioManager audio(mixer, asIs());
    audio.PlayMusic("arcade_puzzler.mp3", true);
    EXPECT_TRUE(mixer.isMusicPlaying());
    EXPECT_EQ(audio.currentMusic(), "arcade_puzzler.mp3");
    // Moving between two screens with the same music does not restart it.
    audio.PlayMusic("arcade_puzzler.mp3", true);
    EXPECT_TRUE(mixer.isMusicPlaying());
    // Stopping has to clear the remembered name as well: if it stayed, the next PlayMusic would
    // take the track for music already going on and start nothing.
    audio.StopMusic();
    EXPECT_FALSE(mixer.isMusicPlaying());
    EXPECT_EQ(audio.currentMusic(), "");
    audio.PlayMusic("arcade_puzzler.mp3", true);
    EXPECT_TRUE(mixer.isMusicPlaying());
}

TEST(AudioManager, SwitchesOnlySilenceChannels) {
    engine::Trace trace;
    engine::SilentMixer mixer(trace);
    AudioManager audio(mixer, asIs());
    audio.DisableMusic();
    audio.PlayMusic("titleScreen.mp3", true);
    EXPECT_TRUE(mixer.isMusicPlaying());  // plays on, unheard
    // Channel 1 carries the music and 2 to 32 the effects; each switch sets its own range to 0 or
    // back to 0.75.
    EXPECT_EQ(mixer.volume(1), 0);
    audio.EnableMusic();
    EXPECT_DOUBLE_EQ(mixer.volume(1), 0.75);
    audio.DisableSound();
    for (int c = 2; c <= 32; ++c) EXPECT_EQ(mixer.volume(c), 0) << c;
    EXPECT_DOUBLE_EQ(mixer.volume(1), 0.75);
    audio.EnableSound();
    EXPECT_DOUBLE_EQ(mixer.volume(32), 0.75);
}

TEST(AudioManager, EffectsGetTheirChannelNumbersInOrder) {
    engine::Trace trace;
    engine::SilentMixer mixer(trace);
    AudioManager audio(mixer, asIs());
    audio.AddSound("button", "button.mp3");
    audio.AddSound("applause", "applause.mp3");
    // button takes channel 2 and applause 3, because 1 belongs to the music.
    EXPECT_EQ(audio.lastSoundChannelUsed(), 3);
}

TEST(HouseBanner, PictureNamesStayInsideTheFolder) {
    EXPECT_EQ(safeBaseName("promo_2"), "promo_2");
    // Dots and slashes are dropped, not resolved as a path. When nothing is left, as with "..",
    // the name falls back to banner.
    EXPECT_EQ(safeBaseName("../../etc/passwd"), "etcpasswd");
    EXPECT_EQ(safeBaseName("/abs/path.png"), "abspathpng");
    EXPECT_EQ(safeBaseName(".."), "banner");
    EXPECT_EQ(safeBaseName(""), "banner");
    EXPECT_EQ(safeBaseName(std::string(500, 'a')).size(), 64u);
}
