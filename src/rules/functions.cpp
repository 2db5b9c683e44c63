/*
 * Small shared helpers: reproducible random draws, text and version handling, the life-recovery
 * timer and debug printing. They keep no changing state of their own; generator, clock and stored
 * values come in as arguments. The random picks go through RandomInt, and the recovery check uses
 * the saturating sums so that extreme stored times don't overflow. Changing how many raw numbers a
 * draw consumes shifts the later draws from the same seed.
 */
#include "rules/functions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/scene/scene.h"

namespace hangman {

namespace {

// Lemire's multiply-and-shift: a uniform number below `range` (1 to 2^32 - 1) from 32-bit
// draws, rejecting the few that would favour the low results.
std::uint32_t drawBelow(std::mt19937& rng, std::uint32_t range) {
    // The high 32 bits of the product are the result and the low 32 bits decide on rejection. With
    // range 3, a draw of 2^31 gives 3 * 2^31, whose high half is 1.
    std::uint64_t m = static_cast<std::uint64_t>(static_cast<std::uint32_t>(rng())) * range;
    auto low = static_cast<std::uint32_t>(m);
    if (low < range) {
        // Equals 2^32 mod range, by unsigned wrap-around: 4 for range 6. It is always below range,
        // so the outer test can spare the division.
        const std::uint32_t threshold = static_cast<std::uint32_t>(-range) % range;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(static_cast<std::uint32_t>(rng())) * range;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::uint32_t>(m >> 32);
}

}  // namespace

int RandomInt(std::mt19937& rng, int low, int high) {
    if (high <= low) return low;
    // Widened to 64 bits because the full int range holds 2^32 values, one more than 32 bits can
    // hold. From 2 to 4 the span is 3 and the offset 0 to 2.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low) + 1;
    const std::uint64_t offset = span > UINT32_MAX
                                     ? static_cast<std::uint32_t>(rng())  // the whole int range
                                     : drawBelow(rng, static_cast<std::uint32_t>(span));
    return static_cast<int>(static_cast<std::int64_t>(low) + static_cast<std::int64_t>(offset));
}

const std::vector<std::string>& effectTable() {
    // The scene manager lists its effects in the order the game numbers them.
    return engine::SceneManager::effects();
}

std::string EffectRandom(std::mt19937& rng, std::initializer_list<int> numbers) {
    const auto& table = effectTable();
    if (numbers.size() == 0)
        return table[static_cast<std::size_t>(
            RandomInt(rng, 0, static_cast<int>(table.size()) - 1))];
    const int n = *(numbers.begin() + RandomInt(rng, 0, static_cast<int>(numbers.size()) - 1));
    if (n < 1 || n > static_cast<int>(table.size())) return table.front();
    return table[static_cast<std::size_t>(n - 1)];
}

int easy(double target, double current, double divisor) {
    if (target == current || divisor == 0) return 0;
    // Rounding goes towards plus infinity in both directions: 10 / 4 steps 3 up, -10 / 4 steps 2
    // down.
    return static_cast<int>(std::ceil((target - current) / divisor));
}

std::string Captilization(std::string_view text) {
    std::string out(text);
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z')
        out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

std::string Replace(std::string_view text, std::string_view search, std::string_view replacement) {
    // An empty search would match at `pos` without moving it on, and the loop would never end.
    if (search.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (true) {
        const std::size_t hit = text.find(search, pos);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(pos, hit - pos));
        out.append(replacement);
        // Goes on after the match in the source, so replaced text isn't searched again: in "aaa",
        // turning "aa" into "b" gives "ba".
        pos = hit + search.size();
    }
    out.append(text.substr(pos));
    return out;
}

std::vector<std::string> explode(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

namespace {
bool allDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}
}  // namespace

int compareVersions(std::string_view a, std::string_view b) {
    if (a == b) return 0;
    if (a.empty()) return -1;
    if (b.empty()) return 1;
    const auto pa = explode(a, '.');
    const auto pb = explode(b, '.');
    const std::size_t n = std::max(pa.size(), pb.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::string x = i < pa.size() ? pa[i] : "0";
        const std::string y = i < pb.size() ? pb[i] : "0";
        if (allDigits(x) && allDigits(y)) {
            // Compare digit strings without overflow: strip zeros, then length, then text.
            const auto nx = x.find_first_not_of('0');
            const auto ny = y.find_first_not_of('0');
            const std::string sx = nx == std::string::npos ? "" : x.substr(nx);
            const std::string sy = ny == std::string::npos ? "" : y.substr(ny);
            // With the zeros gone, more digits means a larger number, so "10" beats "9" although
            // its text sorts lower; "08" and "8" are equal.
            if (sx.size() != sy.size()) return sx.size() < sy.size() ? -1 : 1;
            if (sx != sy) return sx < sy ? -1 : 1;
        } else if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return 0;
}

int addSaturated(int a, std::int64_t b) {
    constexpr std::int64_t lo = std::numeric_limits<int>::min();
    constexpr std::int64_t hi = std::numeric_limits<int>::max();
    // Brings `b` near enough to the int range that the 64-bit sum below can't overflow.
    const std::int64_t clampedB = std::clamp(b, 2 * lo, 2 * hi);
    return static_cast<int>(std::clamp(static_cast<std::int64_t>(a) + clampedB, lo, hi));
}

std::int64_t subSaturated(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (!__builtin_sub_overflow(a, b, &out)) return out;
    // Taking away a negative number can only overflow upwards, any other only downwards.
    return b < 0 ? std::numeric_limits<std::int64_t>::max()
                 : std::numeric_limits<std::int64_t>::min();
}

LifeCheck CheckNewLife(std::int64_t timerRecover, int life, int maxLife, int maxTimerRecoverMinutes,
                       std::int64_t nowSeconds) {
    LifeCheck r;
    r.timerRecover = timerRecover;
    r.life = life;
    const std::int64_t interval = static_cast<std::int64_t>(maxTimerRecoverMinutes) * 60;
    const std::int64_t elapsed = subSaturated(nowSeconds, timerRecover);
    // Goes negative when a life is overdue and exceeds the interval when the clock is behind the
    // stored time.
    r.remaining = subSaturated(interval, elapsed);
    if (life < maxLife) {
        if (interval > 0 && elapsed >= interval) {
            r.changed = true;
            // The interval restarts now, so a part interval is lost: with 600 seconds per life and
            // 1300 elapsed, two lives are gained and 100 seconds dropped.
            r.timerRecover = nowSeconds;
            const std::int64_t gained = elapsed / interval;
            r.life = std::min(addSaturated(life, gained), maxLife);
            std::printf("---------------[ recover timer ]---------------\nlife(s) %d/%d\n", r.life,
                        maxLife);
        }
    } else {
        // While lives are full the interval restarts continuously.
        r.timerRecover = nowSeconds;
    }
    // Uses the life count after recovery. `changed` stays false when only the timer moved because
    // lives are full.
    r.noLife = !(r.life > 0);
    return r;
}

std::string livesText(int life) {
    return "0" + std::to_string(life);
}

std::string countdownText(std::int64_t seconds) {
    // Floor division keeps a negative remainder (clock moved) readable rather than garbled.
    std::int64_t minutes = seconds / 60;
    std::int64_t rest = seconds % 60;
    if (rest < 0) {
        // -5 seconds divides to 0 and -5, then becomes minute -1 and second 55: "-1:55".
        rest += 60;
        minutes -= 1;
    }
    auto two = [](std::int64_t v) {
        std::string s = std::to_string(v);
        return s.size() == 1 ? "0" + s : s;
    };
    return two(minutes) + ":" + two(rest);
}

void debugMessage(bool enabled, std::string_view title, std::string_view message) {
    if (!enabled) return;
    const std::string hashes47(47, '#');
    const std::string hashes71(71, '#');
    // A string_view need not end in a zero byte, so the length is passed with it.
    std::printf("\n\n\n####[%.*s]%s\n### -----> [%.*s]\n%s\n\n\n\n", static_cast<int>(title.size()),
                title.data(), hashes47.c_str(), static_cast<int>(message.size()), message.data(),
                hashes71.c_str());
}

void usedMemory(bool enabled, std::string_view scene, std::string_view tag, long kilobytes) {
    if (!enabled) return;
    std::string label = "[" + std::string(scene);
    if (!tag.empty()) label += " - " + std::string(tag);
    label += "]";
    const std::string hashes71(71, '#');
    std::printf("%s\n### %s >----> Memoria Gasta : [%ld]\n%s\n", hashes71.c_str(), label.c_str(),
                kilobytes, hashes71.c_str());
}

}  // namespace hangman
