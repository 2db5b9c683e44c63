#pragma once

#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace hangman {

// A whole number from low to high inclusive, uniformly. Worked out from the generator's raw
// output alone (the standard distributions differ between libraries), so a seed gives the
// same game with any standard library. A range of one value draws nothing.
int RandomInt(std::mt19937& rng, int low, int high);

// Transition effect names by number (1 to 20).
const std::vector<std::string>& effectTable();

// A uniformly drawn effect of the given numbers, or of all twenty when none are given.
std::string EffectRandom(std::mt19937& rng, std::initializer_list<int> numbers = {});

// One frame's step of a glide: (target - current) / divisor rounded up, 0 when equal.
int easy(double target, double current, double divisor);

// Upper-cases a first letter a-z; anything else stays as it is.
std::string Captilization(std::string_view text);

// Replaces every occurrence of `search`.
std::string Replace(std::string_view text, std::string_view search, std::string_view replacement);

// Non-empty pieces of `text` between separators.
std::vector<std::string> explode(std::string_view text, char separator = ':');

// -1, 0 or 1 comparing dotted versions by their numeric components ("3.10" > "3.8").
// The empty version is the lowest; a missing component counts as 0.
int compareVersions(std::string_view a, std::string_view b);

// The outcome of one life-recovery check.
// Sums that stop at the ends of the type instead of wrapping: stored values and the clock
// can hold anything.
int addSaturated(int a, std::int64_t b);
std::int64_t subSaturated(std::int64_t a, std::int64_t b);

struct LifeCheck {
    std::int64_t timerRecover = 0;
    int life = 0;
    bool changed = false;
    std::int64_t remaining = 0;  // seconds to the next life, before lives were added
    bool noLife = false;
};

// One recovery check at `nowSeconds` (wall clock, whole seconds).
LifeCheck CheckNewLife(std::int64_t timerRecover, int life, int maxLife, int maxTimerRecoverMinutes,
                       std::int64_t nowSeconds);

// "0" followed by the count: 5 -> "05", 12 -> "012".
std::string livesText(int life);

// MM:SS of a number of seconds, each part at least two digits.
std::string countdownText(std::int64_t seconds);

// Console logging behind the debug switch.
void debugMessage(bool enabled, std::string_view title, std::string_view message);
void usedMemory(bool enabled, std::string_view scene, std::string_view tag, long kilobytes);

}  // namespace hangman
