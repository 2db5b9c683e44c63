/*
 * Checks the silent mixer, the mixer factory and the SDL backend with sound files that the tests
 * write themselves. The helpers build WAV, MP3 and Ogg files with just enough structure for a
 * length to be read from them, and the fixture puts them in a temporary directory next to an open
 * trace file before each test. For the silent mixer, time is whatever millisecond value a test
 * passes to update, so the end of a sound can be checked without waiting. Several tests then read
 * the trace back as JSON lines to see which events were recorded and in which order.
 */
#include <gtest/gtest.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/mixer.h"
#include "engine/automation/trace.h"
#include "engine/sdl/sdl_audio.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using engine::Mixer;
using engine::SilentMixer;

namespace {

// A mono 8-bit WAV of the given length at 8000 Hz.
void writeWav(const fs::path& path, int ms) {
    // 8000 one-byte samples a second make 8 bytes per millisecond, so 500 ms gives 4000 bytes. The
    // length must not be negative, as the cast would turn it into a huge size.
    const std::uint32_t data = static_cast<std::uint32_t>(8 * ms);
    auto le = [](std::ofstream& out, std::uint32_t v, int bytes) {
        // Lowest byte first, whatever the host's own order: 8000 (0x1F40) in 4 bytes goes out as
        // 40 1F 00 00.
        for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    std::ofstream out(path, std::ios::binary);
    out << "RIFF";
    // The size counts all that follows this field: 4 bytes of "WAVE", 24 of format chunk, 8 of
    // data chunk header, then the samples.
    le(out, 36 + data, 4);
    out << "WAVEfmt ";
    le(out, 16, 4);
    le(out, 1, 2);     // PCM
    le(out, 1, 2);     // mono
    le(out, 8000, 4);  // sample rate
    le(out, 8000, 4);  // byte rate
    le(out, 1, 2);     // block align
    le(out, 8, 2);     // bits
    out << "data";
    le(out, data, 4);
    // Unsigned 8-bit samples rest at 0x80, so this is silence; zeros would be the lowest level.
    out << std::string(data, '\x80');
}

// MPEG-1 layer III frames at 128 kbit/s and 44.1 kHz (417 bytes, 1152 samples each) behind
// an ID3v2 tag.
void writeMp3(const fs::path& path, int frames) {
    std::ofstream out(path, std::ios::binary);
    // The explicit length is needed because a plain C string would end at the first zero byte. The
    // last four bytes give the tag size without this header: 10, matching the padding below.
    out.write("ID3\x04\x00\x00\x00\x00\x00\x0a", 10);
    out << std::string(10, '\0');
    for (int i = 0; i < frames; ++i) {
        // 4 header bytes and 413 zeros make one 417-byte frame: 144 * 128000 / 44100 rounded down,
        // with no padding byte.
        out.write("\xff\xfb\x90\x00", 4);
        out << std::string(413, '\0');
    }
}

// Ogg Vorbis pages as far as a length needs them: the identification header at `rate`, a
// page between, and the last page's granule position (the length in samples).
void writeOgg(const fs::path& path, std::uint32_t rate, std::uint64_t samples) {
    std::ofstream out(path, std::ios::binary);
    auto le = [&out](std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    // Each page holds one segment whose length is a single byte, so a body must stay under 255
    // bytes: 255 would mean that the segment goes on.
    auto page = [&](std::uint64_t granule, const std::string& body) {
        out << "OggS";
        out.put('\0');
        out.put('\0');
        le(granule, 8);
        le(1, 4);  // stream
        le(0, 4);  // sequence
        le(0, 4);  // checksum, not read
        out.put('\1');
        out.put(static_cast<char>(body.size()));
        out << body;
    };
    std::string id("\x01vorbis", 7);
    // With the 7 bytes before them, these put the sample rate at offset 12, where the
    // identification header has it, lowest byte first.
    id += std::string(5, '\0');  // version, channels
    id += std::string{static_cast<char>(rate & 0xff), static_cast<char>((rate >> 8) & 0xff),
                      static_cast<char>((rate >> 16) & 0xff), static_cast<char>(rate >> 24)};
    // Fills the header up to its 30 bytes.
    id += std::string(14, '\0');
    page(0, id);
    // A reader that took this page's position for the length would report half: 750 ms for
    // loop.ogg instead of 1500.
    page(samples / 2, std::string(40, 'x'));
    page(samples, std::string(40, 'x'));
}

std::vector<nlohmann::json> traceLines(const fs::path& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    // A malformed line makes parse throw, which fails the test. The trace is still open for
    // writing at this point, so its lines must already have reached the file.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// GoogleTest builds a new fixture object for each test, so the trace and the sound files are set
// up afresh every time.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here keeps the test body from running, so no test goes on with a
        // trace that did not open.
        ASSERT_TRUE(trace_.open((dir_ / "trace.jsonl").string()));
        writeWav(dir_ / "coin.wav", 500);
        writeMp3(dir_ / "jingle.mp3", 100);  // 100 * 1152 / 44100 s = 2612 ms
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // test reads it.
        std::ofstream(dir_ / "unknown.ogg") << "not measurable";
        writeOgg(dir_ / "loop.ogg", 44100, 66150);  // 1.5 s
    }

    std::string file(const char* name) const { return (dir_ / name).string(); }
    std::vector<nlohmann::json> lines() const { return traceLines(dir_ / "trace.jsonl"); }

    // The order matters: dir_ is initialised from tmp_, and destruction runs backwards, so the
    // trace goes before the directory object.
    testsupport::TempDir tmp_{"audio-test"};
    fs::path dir_ = tmp_.path();
    engine::Trace trace_;
};

// A negative result means the length is unknown, for unreadable content and for a missing file
// alike.
TEST_F(AudioTest, FilesAreMeasuredFromTheirFrames) {
    EXPECT_NEAR(SilentMixer::measureDurationMs(file("coin.wav")), 500, 1);
    EXPECT_NEAR(SilentMixer::measureDurationMs(file("jingle.mp3")), 2612, 1);
    EXPECT_NEAR(SilentMixer::measureDurationMs(file("loop.ogg")), 1500, 1);
    EXPECT_LT(SilentMixer::measureDurationMs(file("unknown.ogg")), 0);
    EXPECT_LT(SilentMixer::measureDurationMs(file("missing.mp3")), 0);
}

// The browser build fetches its music after the first frame: a track asked for before its
// file is there is traced at once and starts when the file arrives, unless it was stopped.
TEST_F(AudioTest, MusicOnItsWayStartsWhenItArrives) {
#ifndef __EMSCRIPTEN__
    GTEST_SKIP() << "only a page fetches files after the start";
#else
    // The page's answer (web/index.html): the "late" files are still coming while missing.
    EM_ASM({
        Module.qhFileOnItsWay = function(path) {
            // Writing a "late" file is therefore what makes it arrive.
            return path.indexOf("late") >= 0 && !require("fs").existsSync(path);
        };
    });
    SilentMixer mixer(trace_);
    mixer.update(0);
    EXPECT_FALSE(mixer.playMusic(file("missing.ogg"), true)) << "not on its way: an error";
    EXPECT_TRUE(mixer.playMusic(file("late-stopped.ogg"), true));
    // Stopping also drops a start that is still pending, so this file's later arrival must not
    // bring the track back.
    mixer.stopMusic();
    EXPECT_TRUE(mixer.playMusic(file("late.ogg"), true));
    mixer.update(16);
    EXPECT_FALSE(mixer.isMusicPlaying());
    writeOgg(dir_ / "late.ogg", 44100, 44100);
    writeOgg(dir_ / "late-stopped.ogg", 44100, 44100);
    // Both files exist now, and it is this update that starts the one still wanted.
    mixer.update(33);
    EXPECT_TRUE(mixer.isMusicPlaying());
    std::vector<std::string> music;
    for (const auto& line : lines()) {
        if (line["type"] == "music") music.push_back(line["file"]);
    }
    // The missing track leaves no line, while the stopped one keeps the line from when it was
    // asked for.
    EXPECT_EQ(music, (std::vector<std::string>{"late-stopped.ogg", "late.ogg"}));
    // The hook sits on the page-wide Module object and would otherwise answer for later tests too.
    EM_ASM({ Module.qhFileOnItsWay = undefined; });
#endif
}

TEST_F(AudioTest, VolumesArePerChannelAndClamped) {
    SilentMixer mixer(trace_);
    EXPECT_EQ(mixer.volume(1), 1.0);  // the mixer's default until someone sets one
    for (int channel = 2; channel <= Mixer::kChannels; ++channel) mixer.setVolume(channel, 0);
    mixer.setVolume(1, 0.75);
    mixer.setVolume(5, 1.7);
    mixer.setVolume(6, -1);
    mixer.setVolume(0, 0.5);  // outside 1..32: ignored
    mixer.setVolume(33, 0.5);
    // Values above 1 are cut to 1 and those below 0 to 0. Channels outside the range read as 0,
    // not as the 0.5 passed in.
    EXPECT_EQ(mixer.volume(1), 0.75);
    EXPECT_EQ(mixer.volume(2), 0.0);
    EXPECT_EQ(mixer.volume(5), 1.0);
    EXPECT_EQ(mixer.volume(6), 0.0);
    EXPECT_EQ(mixer.volume(0), 0.0);
    EXPECT_EQ(mixer.volume(33), 0.0);
}

TEST_F(AudioTest, EffectsTakeFreeChannelsForTheirLength) {
    SilentMixer mixer(trace_);
    mixer.update(0);
    EXPECT_FALSE(mixer.loadSound("missing", file("missing.wav")));
    ASSERT_TRUE(mixer.loadSound("coin", file("coin.wav")));
    // A file of unknown length still loads here; its sound then holds its channel until it is
    // stopped.
    ASSERT_TRUE(mixer.loadSound("buzz", file("unknown.ogg")));
    EXPECT_EQ(mixer.playSound("missing"), -1);

    // The lowest free channel is taken, starting at 2 because channel 1 is kept for music.
    EXPECT_EQ(mixer.playSound("coin"), 2);
    EXPECT_EQ(mixer.playSound("buzz"), 3);
    // The coin started at 0 and lasts 500 ms, so it still plays at 499 and its channel is free at
    // 501.
    mixer.update(499);
    EXPECT_TRUE(mixer.isPlaying(2));
    mixer.update(501);
    EXPECT_FALSE(mixer.isPlaying(2));
    EXPECT_TRUE(mixer.isPlaying(3));  // unmeasured: until stopped
    EXPECT_EQ(mixer.playSound("coin"), 2);

    // Every effect channel busy: nothing more plays, the music channel is never taken.
    for (int i = 0; i < 29; ++i) EXPECT_GT(mixer.playSound("buzz"), 3);
    // Channels 2 and 3 were in use, and the 29 further sounds filled 4 to 32.
    EXPECT_EQ(mixer.playSound("coin"), -1);
    EXPECT_FALSE(mixer.isPlaying(1));
    mixer.stop(7);
    EXPECT_EQ(mixer.playSound("coin"), 7);

    const auto traced = lines();
    // Each playSound call leaves a line, even when it returns -1: 1 missing, 2 first plays, 1
    // coin, 29 buzzes, 1 refused coin and 1 on channel 7. Loading and stopping leave none.
    ASSERT_EQ(traced.size(), 35u);
    EXPECT_EQ(traced[0]["type"], "sound");
    EXPECT_EQ(traced[0]["id"], "missing");
    EXPECT_EQ(traced[1]["id"], "coin");
}

TEST_F(AudioTest, MusicPlaysOnChannelOneUntilStoppedOrOver) {
    SilentMixer mixer(trace_);
    mixer.update(0);
    EXPECT_FALSE(mixer.playMusic(file("missing.mp3"), true));
    ASSERT_TRUE(mixer.playMusic(file("jingle.mp3"), true));
    // Far past the track's 2612 ms, so only looping can keep it playing.
    mixer.update(60000);
    EXPECT_TRUE(mixer.isMusicPlaying());  // looping
    mixer.stopMusic();
    EXPECT_FALSE(mixer.isMusicPlaying());
    mixer.stopMusic();  // nothing playing: no second line

    // This play starts at 60000 and ends near 62612: still on at 62000, over at 62700.
    ASSERT_TRUE(mixer.playMusic(file("jingle.mp3"), false));
    mixer.update(62000);
    EXPECT_TRUE(mixer.isPlaying(Mixer::kMusicChannel));
    mixer.update(62700);
    EXPECT_FALSE(mixer.isMusicPlaying());
    mixer.stopMusic();  // it ended by itself: nothing was stopped

    const auto traced = lines();
    // Start, stop, start. The missing file, the repeated stop and the natural end add no line.
    ASSERT_EQ(traced.size(), 3u);
    EXPECT_EQ(traced[0]["type"], "music");
    EXPECT_EQ(traced[0]["file"], "jingle.mp3");
    EXPECT_EQ(traced[0]["loop"], true);
    EXPECT_EQ(traced[1]["type"], "musicStopped");
    EXPECT_EQ(traced[2]["loop"], false);
}

TEST_F(AudioTest, PauseHoldsTimeAndStopAllClearsEverything) {
    SilentMixer mixer(trace_);
    mixer.update(0);
    ASSERT_TRUE(mixer.loadSound("coin", file("coin.wav")));
    mixer.playSound("coin");
    ASSERT_TRUE(mixer.playMusic(file("jingle.mp3"), false));
    // 400 of the coin's 500 ms are used up before the pause. After it, 10050 makes 450 ms and
    // 10200 makes 600, while the music still has about two seconds left.
    mixer.update(400);
    mixer.pauseAll();
    mixer.update(10000);  // suspended: no time passes for the sounds
    mixer.resumeAll();
    mixer.update(10050);
    EXPECT_TRUE(mixer.isPlaying(2));
    mixer.update(10200);
    EXPECT_FALSE(mixer.isPlaying(2));
    EXPECT_TRUE(mixer.isMusicPlaying());

    mixer.playSound("coin");
    mixer.stopAll();
    EXPECT_FALSE(mixer.isPlaying(2));
    EXPECT_FALSE(mixer.isMusicPlaying());
    EXPECT_EQ(lines().back()["type"], "musicStopped");
}

TEST_F(AudioTest, MissingDeviceFallsBackToSilence) {
    EXPECT_TRUE(engine::makeMixer(trace_, true)->silent());
    // A driver that does not exist stands for a machine without sound.
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    // Copied because the pointer from getenv may not survive the setenv below; afterwards saved
    // serves only as a null check.
    const std::string driver = saved ? saved : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto mixer = engine::makeMixer(trace_, false);
    // The wait comes before the variable is restored, so the device attempt is over while the
    // false driver name is still set.
    mixer->waitForDevice();
    if (saved) {
        ::setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    } else {
        ::unsetenv("SDL_AUDIODRIVER");
    }
    ASSERT_TRUE(mixer->silent());
    ASSERT_TRUE(mixer->loadSound("coin", file("coin.wav")));
    EXPECT_EQ(mixer->playSound("coin"), 2);
}

TEST_F(AudioTest, SdlBackendKeepsTheSameBookkeeping) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto mixer = engine::makeMixer(trace_, false);
    mixer->waitForDevice();
    if (mixer->silent()) GTEST_SKIP() << "the dummy audio driver is not available";
    ASSERT_TRUE(mixer->loadSound("coin", file("coin.wav")));
    // The silent mixer accepts this same file, but the SDL backend has to be able to decode it.
    EXPECT_FALSE(mixer->loadSound("bad", file("unknown.ogg")));
    const int channel = mixer->playSound("coin");
    EXPECT_GE(channel, 2);
    EXPECT_TRUE(mixer->isPlaying(channel));
    mixer->setVolume(1, 0);
    mixer->setVolume(channel, 0.5);
    EXPECT_EQ(mixer->volume(1), 0.0);
    EXPECT_EQ(mixer->volume(channel), 0.5);
    mixer->stop(channel);
    EXPECT_FALSE(mixer->isPlaying(channel));
    EXPECT_FALSE(mixer->playMusic(file("missing.mp3"), true));
    // Looping keeps this half-second file from ending before the next check, as this backend plays
    // in real time.
    ASSERT_TRUE(mixer->playMusic(file("coin.wav"), true));
    EXPECT_TRUE(mixer->isMusicPlaying());
    mixer->stopAll();
    EXPECT_FALSE(mixer->isMusicPlaying());
}

}  // namespace
