/*
 * Simulates playback without a sound device by counting down a remaining time for each channel.
 * Lengths come from the file's own headers: WAV chunks, the last Ogg page or the sum of the MPEG
 * frames, with a negative result when none can be found. Effects are measured once at loading and
 * music at each start that does not loop. From then on only onUpdate() moves time, and a voice
 * with a negative remainder plays until it is stopped.
 */
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/mixer.h"

namespace engine {

namespace {

constexpr std::size_t kMaxMeasuredBytes = 64u << 20;  // larger files are not read to measure

// Returns an empty vector when the file cannot be opened, and no more than the first 64 MiB of a
// long one (1024 blocks of 64 KiB).
std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::vector<unsigned char> bytes;
    char buffer[65536];
    while (in && bytes.size() < kMaxMeasuredBytes) {
        in.read(buffer, sizeof buffer);
        // The last block is usually short and puts the stream in a failed state, so gcount() tells
        // how much of the buffer is real.
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    }
    return bytes;
}

std::uint32_t le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Walks the chunks after the 12-byte RIFF/WAVE header. The length is the declared data size over
// the byte rate: 88200 bytes at 44100 bytes a second give 2000 ms. The fmt chunk has to come
// before the data chunk, else the rate is still 0 and the result is -1.
double wavDurationMs(const std::vector<unsigned char>& b) {
    std::uint32_t byteRate = 0;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = le32(&b[at + 4]);
        if (std::memcmp(&b[at], "fmt ", 4) == 0 && at + 20 <= b.size())
            byteRate = le32(&b[at + 16]);
        if (std::memcmp(&b[at], "data", 4) == 0) {
            return byteRate ? 1000.0 * size / byteRate : -1.0;
        }
        at += 8 + size + (size & 1);  // chunks are padded to even sizes
    }
    return -1.0;
}

// Sums the frames of an MPEG audio stream (layers I-III, MPEG 1, 2 and 2.5).
double mp3DurationMs(const std::vector<unsigned char>& b) {
    static constexpr int kBitrate[2][3][15] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    static constexpr int kRate[3] = {44100, 48000, 32000};

    std::size_t at = 0;
    if (b.size() >= 10 && std::memcmp(b.data(), "ID3", 3) == 0) {
        // An ID3v2 size holds 7 bits a byte: 0, 0, 2, 1 means 2 * 128 + 1 = 257, so the audio is
        // looked for from byte 267, or 277 when the flag for a footer is set.
        const std::size_t size =
            (b[6] & 0x7f) << 21 | (b[7] & 0x7f) << 14 | (b[8] & 0x7f) << 7 | (b[9] & 0x7f);
        at = 10 + size + ((b[5] & 0x10) ? 10 : 0);
    }
    double seconds = 0;
    int frames = 0;
    while (at + 4 <= b.size()) {
        const unsigned char h1 = b[at + 1];
        const unsigned char h2 = b[at + 2];
        const int version = (h1 >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
        // The header counts layers backwards: bits 3 are layer I, bits 1 layer III, and bits 0
        // give 4, a reserved value refused below.
        const int layer = 4 - ((h1 >> 1) & 3);
        const int bitrateIndex = h2 >> 4;
        const int rateIndex = (h2 >> 2) & 3;
        if (b[at] != 0xff || (h1 & 0xe0) != 0xe0 || version == 1 || layer == 4 ||
            bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
            ++at;  // not a frame header: resynchronise
            continue;
        }
        const bool mpeg1 = version == 3;
        // MPEG 2 halves the base rate and 2.5 quarters it: 44100 becomes 22050 or 11025.
        const int rate = kRate[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
        const int bitrate = kBitrate[mpeg1 ? 0 : 1][layer - 1][bitrateIndex] * 1000;
        const int padding = (h2 >> 1) & 1;
        const int samples = layer == 1 ? 384 : (layer == 3 && !mpeg1) ? 576 : 1152;
        // Bytes from this header to the next. MPEG 1 layer III at 128 kbit/s and 44100 Hz gives
        // 144 * 128000 / 44100 = 417, or 418 with padding. Each frame is measured from its own
        // header, so a variable bitrate needs no special case.
        const std::size_t length =
            layer == 1 ? static_cast<std::size_t>((12 * bitrate / rate + padding) * 4)
                       : static_cast<std::size_t>(samples / 8 * bitrate / rate + padding);
        if (length < 4) {
            ++at;
            continue;
        }
        seconds += static_cast<double>(samples) / rate;
        ++frames;
        at += length;
    }
    return frames > 0 ? seconds * 1000.0 : -1.0;
}

// Ogg Vorbis: the last page's granule position is the stream's length in samples (the
// browser build's sounds).
double oggDurationMs(const std::vector<unsigned char>& b) {
    constexpr std::size_t kPageHeader = 27;
    if (b.size() < kPageHeader + 30 || std::memcmp(b.data(), "OggS", 4) != 0) return -1.0;
    // With one segment the table is one byte long and the packet starts at byte 28.
    const std::size_t packet = kPageHeader + b[26];  // after the first page's segment table
    if (packet + 16 > b.size() || std::memcmp(&b[packet], "\x01vorbis", 7) != 0) return -1.0;
    const std::uint32_t rate = le32(&b[packet + 12]);
    // Searches backwards, so the first page found is the last in the file. A match too near the
    // end to hold its 8-byte position is passed over.
    for (std::size_t at = b.size() - 4; at-- > 0;) {
        if (std::memcmp(&b[at], "OggS", 4) != 0 || at + 14 > b.size()) continue;
        const std::uint64_t samples =
            le32(&b[at + 6]) | static_cast<std::uint64_t>(le32(&b[at + 10])) << 32;
        return rate ? 1000.0 * static_cast<double>(samples) / rate : -1.0;
    }
    return -1.0;
}

}  // namespace

double SilentMixer::measureDurationMs(const std::string& path) {
    const auto bytes = readFile(path);
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
        std::memcmp(&bytes[8], "WAVE", 4) == 0) {
        return wavDurationMs(bytes);
    }
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return oggDurationMs(bytes);
    return mp3DurationMs(bytes);
}

SilentMixer::SilentMixer(Trace& trace) : Mixer(trace) {}

bool SilentMixer::onLoadSound(const std::string& id, const std::string& path) {
    // Only a file that cannot be opened fails. One that opens but cannot be measured is kept with
    // a negative length.
    std::ifstream probe(path, std::ios::binary);
    if (!probe) return false;
    soundLengths_[id] = measureDurationMs(path);
    return true;
}

int SilentMixer::onPlaySound(const std::string& id) {
    // Takes the lowest free channel. An effect of unknown length holds its channel until it is
    // stopped.
    for (int channel = kFirstEffectChannel; channel <= kChannels; ++channel) {
        Voice& voice = voices_[static_cast<std::size_t>(channel)];
        if (voice.playing) continue;
        voice.playing = true;
        voice.remainingMs = soundLengths_[id];
        return channel;
    }
    return -1;
}

bool SilentMixer::onPlayMusic(const std::string& path, bool loop) {
    std::ifstream probe(path, std::ios::binary);
    if (!probe) return false;
    Voice& music = voices_[kMusicChannel];
    music.playing = true;
    music.remainingMs = loop ? -1.0 : measureDurationMs(path);
    return true;
}

void SilentMixer::onStopMusic() {
    voices_[kMusicChannel] = Voice{};
}

void SilentMixer::onStopChannel(int channel) {
    voices_[static_cast<std::size_t>(channel)] = Voice{};
}

bool SilentMixer::onIsPlaying(int channel) const {
    return voices_[static_cast<std::size_t>(channel)].playing;
}

void SilentMixer::onUpdate(double elapsedMs) {
    for (Voice& voice : voices_) {
        // Voices without a known end are left out of the countdown. A 40 ms effect with 16 ms
        // frames goes to 24, 8, then -8, and its channel is free after the third update.
        if (!voice.playing || voice.remainingMs < 0) continue;
        voice.remainingMs -= elapsedMs;
        if (voice.remainingMs <= 0) voice = Voice{};
    }
}

}  // namespace engine
