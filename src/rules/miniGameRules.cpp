/*
 * Holds the rules of a distance race driven by guessing words, with the prize, text and table
 * helpers around it. guess() and tick() change the word at once but leave distance and lives
 * alone; frame() turns their flags into kilometres, lives, coins and movement, and returns the
 * events of that one frame. startWord() opens each word and allows its end to be booked once more,
 * while kilometres, lives and the shark carry on through the run.
 */
#include "rules/miniGameRules.h"

#include <algorithm>
#include <cmath>

#include "rules/functions.h"

namespace hangman {

// --- Lobby --------------------------------------------------------------------------------

int checkpointOf(double km) {
    const double hundreds = std::floor(km / kMiniCheckpointKm);
    // Clamping before the cast keeps negative distances at 0 and very long ones at the last
    // checkpoint. A distance of 2.9 checkpoint lengths gives 2.
    return static_cast<int>(std::clamp(hundreds, 0.0, static_cast<double>(kMiniCheckpoints)));
}

// The prize follows the checkpoint reached, not the number passed since the last one: going from 1
// to 3 pays 3 x kMiniPrizePerCheckpoint once. Nothing is due while the checkpoint is not above the
// stored one.
std::optional<CheckpointPrize> checkpointPrize(double bestKm, double lastCheckPoint) {
    const int c = checkpointOf(bestKm);
    if (!(lastCheckPoint < c)) return std::nullopt;
    return CheckpointPrize{c, kMiniPrizePerCheckpoint * c};
}

std::string kmText(double km) {
    // A no-break space: the number never ends a line without its unit.
    return std::to_string(std::llround(km)) + "\u00a0Kms";
}

// --- Race content -------------------------------------------------------------------------

SpecialKeys letterTableKeys(const nlohmann::json& table) {
    // The table is three parallel lists: lower-case forms, upper-case forms and plain letters,
    // where entry g of each makes up group g. A table of another shape gives no groups instead of
    // an error.
    SpecialKeys keys;
    if (!table.is_array() || table.size() < 3) return keys;
    const auto& lower = table[0];
    const auto& upper = table[1];
    const auto& base = table[2];
    if (!lower.is_array() || !upper.is_array() || !base.is_array()) return keys;
    auto strings = [](const nlohmann::json& list, std::vector<std::string>& out) {
        if (!list.is_array()) return;
        for (const auto& s : list)
            if (s.is_string()) out.push_back(s.get<std::string>());
    };
    // Stops at the shorter of the lower and base lists; a missing upper entry only leaves that
    // part of the group empty.
    for (std::size_t g = 0; g < lower.size() && g < base.size(); ++g) {
        SpecialGroup group;
        strings(lower[g], group.lower);
        if (g < upper.size()) strings(upper[g], group.upper);
        if (base[g].is_array() && !base[g].empty() && base[g][0].is_string())
            group.base = base[g][0].get<std::string>();
        // A group without its plain letter could not be typed: it is left out.
        if (!group.base.empty()) keys.groups.push_back(std::move(group));
    }
    return keys;
}

// Five entries give 0 to 4. An empty list also gives 0, so the caller must check for one before
// using the index.
int drawIndex(int n, std::mt19937& rng) {
    return RandomInt(rng, 0, std::max(0, n - 1));
}

// --- Race ---------------------------------------------------------------------------------

namespace {
bool isGap(const std::string& c) {
    return c == " " || c == "-";
}
}  // namespace

RaceRules::RaceRules() {
    keys_.fill(KeyLook::Nulo);
}

// Resets what belongs to the word and its clock. Clearing repete_ is what lets stepWordEnd() book
// the new word's end.
void RaceRules::startWord(std::vector<std::string> keyForm) {
    key_ = std::move(keyForm);
    revealed_.assign(key_.size(), false);
    for (std::size_t i = 0; i < key_.size(); ++i) revealed_[i] = isGap(key_[i]);
    errado_ = 0;
    keys_.fill(KeyLook::Nulo);
    subVisible_ = true;
    subAlertTime_ = 0;
    subAlertStatus_ = 1;
    timeCount_ = 0;
    timeCountShown_ = 0;
    timeIsOver_ = false;
    repete_ = false;
}

// True for an empty word as well, which therefore counts as closed.
bool RaceRules::allShown() const {
    return std::all_of(revealed_.begin(), revealed_.end(), [](bool r) { return r; });
}

bool RaceRules::wordOpen() const {
    return errado_ < kMaxMisses && !allShown();
}

bool RaceRules::canGuess(int key) const {
    return key >= 0 && key < kKeyCount && keys_[static_cast<std::size_t>(key)] == KeyLook::Nulo &&
           wordOpen() && keyDelay_ >= kGuardFrames;
}

// A hit only raises acertouLetra_ and starts the short boost; stepDistance() adds the kilometres
// in the next frame. A miss pushes the shark forward at once and may start its attack.
GuessOutcome RaceRules::guess(int key) {
    if (!canGuess(key)) return GuessOutcome::Refused;
    const auto& place = keyboardLayout()[static_cast<std::size_t>(key)];
    const std::string letter(1, static_cast<char>(place.letter - 'a' + 'A'));
    bool any = false;
    for (std::size_t i = 0; i < key_.size(); ++i)
        if (key_[i] == letter) {
            revealed_[i] = true;
            any = true;
        }
    // A wrong key is dimmed; a right one lights up, both are taken once.
    keys_[static_cast<std::size_t>(key)] = any ? KeyLook::Aceso : KeyLook::Apagado;
    if (!any) {
        ++errado_;
        nudgeShark();
        return GuessOutcome::Miss;
    }
    acertouLetra_ = true;
    turboType_ = 1;
    return GuessOutcome::Hit;
}

void RaceRules::tick() {
    ++timeCount_;
    timeCountShown_ = timeCount_;
    timeIsOver_ = kTimeMax - timeCount_ == 0;
    if (timeCount_ < kTimeMax) return;
    // Set back by one so that a further tick reaches the limit again and timeIsOver_ stays true;
    // counting on past it would turn the flag false. timeCountShown_ keeps the full count for
    // display.
    timeCount_ = kTimeMax - 1;
    std::fill(revealed_.begin(), revealed_.end(), true);
    for (int k = 0; k < kKeyCount; ++k) {
        const auto& place = keyboardLayout()[static_cast<std::size_t>(k)];
        const std::string letter(1, static_cast<char>(place.letter - 'a' + 'A'));
        if (std::find(key_.begin(), key_.end(), letter) != key_.end())
            keys_[static_cast<std::size_t>(k)] = KeyLook::Aceso;
    }
    // Closes the word for wordOpen(); the lost life is booked by stepWordEnd() in the next frame.
    errado_ = kMaxMisses;
}

// The order matters: the boost moves the submarine before the shark measures its reach, and letter
// kilometres are added before the word's end, whose kilometres the milestone check then sees in
// the same frame.
RaceFrame RaceRules::frame() {
    RaceFrame out;
    stepDanger();
    stepBob();
    stepBoost(out);
    stepHit(out);
    stepShark();
    keyDelay_ = std::min(keyDelay_ + 1, kGuardFrames);
    stepDistance(out);
    // The cap comes before stepWordEnd(), so a solved word can leave km_ above kMaxKm until the
    // next frame. record() applies its own limit for that reason.
    if (km_ <= kMaxKm)
        fillWidth_ = kFillPerKm * static_cast<float>(km_);
    else
        km_ = kMaxKm;
    stepWordEnd(out);
    stepMilestone(out);
    return out;
}

// lastKm is written on every call, bestKm only when beaten; equalling the best returns false.
bool RaceRules::record(double& bestKm, double& lastKm) const {
    const int km = std::min(km_, kMaxKm);
    lastKm = km;
    if (!(bestKm < km)) return false;
    bestKm = km;
    return true;
}

void RaceRules::nudgeShark() {
    sharkX_ += kSharkNudge;
    if (++nudges_ >= kNudgesToAttack) attack();
}

void RaceRules::attack() {
    sharkMode_ = SharkMode::Attacking;
    sharkDirection_ = SharkDirection::Approach;
}

// From a fresh word the first flip leaves the submarine visible and only moves the status to 2;
// the second hides it, after 2 x kDangerFlipFrames frames, and from there the two alternate.
void RaceRules::stepDanger() {
    if (errado_ < kDangerMisses) return;
    if (++subAlertTime_ < kDangerFlipFrames) return;
    subAlertTime_ = 0;
    subVisible_ = subAlertStatus_ == 1;
    subAlertStatus_ = subAlertStatus_ == 1 ? 2 : 1;
}

void RaceRules::stepBob() {
    bob_ += bobStep_;
    // The turn comes once the range has been passed, by less than one step, and the next step
    // leads back inside.
    if (bob_ > kBobRange || bob_ < -kBobRange) bobStep_ = -bobStep_;
}

void RaceRules::stepBoost(RaceFrame& out) {
    if (turboType_ <= 0) {
        // Without a boost the submarine slides back one step per frame and stops exactly at its
        // rest position.
        subX_ = std::max(kSubRestX, subX_ - kBoostStepX);
        return;
    }
    if (++boostFrames_ == 1) boostVisible_ = true;
    if (boostFrames_ >= 50 * turboType_) {  // 50 frames after a letter, 100 after a word
        boostVisible_ = false;
        turboType_ = 0;
        boostFrames_ = 0;
        return;
    }
    if (++boostStepFrames_ % kBoostStepEvery != 0) return;
    ++boostSteps_;
    out.boostStep = true;
    subX_ += kBoostStepX;
    boostAlpha_ = boostAlpha_ == 1 ? 0.4f : 1.f;
    out.bubblesSound = boostSteps_ % kBubblesSoundEvery == 1;
}

// The flash set by stepShark() shows from the next frame, as this step runs earlier in frame().
// The swirl starts on count 1 and ends on count kHitFrames + 1.
void RaceRules::stepHit(RaceFrame& out) {
    if (!flashSubmarine_) return;
    if (++hitFrames_ == 1) {
        swirl_ = true;
        out.hitStarted = true;
    } else if (hitFrames_ > kHitFrames) {
        swirl_ = false;
        flashSubmarine_ = false;
        out.hitEnded = true;
    }
}

void RaceRules::stepShark() {
    if (sharkMode_ != SharkMode::Attacking) return;
    if (sharkDirection_ == SharkDirection::Approach) {
        sharkX_ += kSharkSpeed;
        // Compares the shark's right edge with a point on the submarine's current position, so a
        // boost puts off the contact.
        if (sharkX_ + kSharkPictureWidth >= subX_ + kSharkReach) {
            sharkDirection_ = SharkDirection::Retreat;
            flashSubmarine_ = true;
            hitFrames_ = 0;
        }
        return;
    }
    sharkX_ -= kSharkSpeed;
    if (sharkX_ <= kSharkStartX) {
        // Back at its start, so each retreat leaves it at the same place.
        sharkX_ = kSharkStartX;
        sharkMode_ = SharkMode::Idle;
        sharkDirection_ = SharkDirection::Approach;
        nudges_ = 0;
    }
}

// Flags are checked only after a right letter and one at a time, so kilometres from a solved word
// turn a flag green with the next letter. flagId_ stops at kMiniCheckpoints, which keeps the index
// into green_ in range.
void RaceRules::stepDistance(RaceFrame& out) {
    if (!acertouLetra_) return;
    acertouLetra_ = false;
    km_ += kLetterKm;
    if (flagId_ > kMiniCheckpoints || km_ < kMiniCheckpointKm * flagId_) return;
    green_[static_cast<std::size_t>(flagId_ - 1)] = true;
    out.flagTurnedGreen = flagId_;
    if (km_ < kMaxKm && flagId_ < kMiniCheckpoints) ++flagId_;
}

void RaceRules::stepWordEnd(RaceFrame& out) {
    // The word stays closed for many frames, and without repete_ each of them would take a life or
    // pay again.
    if (repete_ || wordOpen()) return;
    repete_ = true;
    // Has to be tested before the misses: a timeout also sets them to the maximum and would
    // otherwise be booked as Lost.
    if (timeIsOver_) {
        --lives_;
        attack();
        out.wordEnd = WordEnd::TimedOut;
    } else if (errado_ < kMaxMisses) {
        km_ += kWordKm;
        turboType_ = 2;
        sharkMode_ = SharkMode::Attacking;
        // A solved word drives the shark back without a hit, and its arrival at the start clears
        // the nudges.
        sharkDirection_ = SharkDirection::Retreat;
        // Two coins per level of idFlagControll_, so 6 at 3. A milestone crossed by this word
        // raises it only afterwards, in stepMilestone().
        out.coins = 2 * idFlagControll_;
        out.wordEnd = WordEnd::Solved;
    } else {
        --lives_;
        subVisible_ = true;
        subAlertTime_ = 0;
        subAlertStatus_ = 1;
        out.wordEnd = WordEnd::Lost;
    }
    out.runOver = lives_ <= 0;
}

void RaceRules::stepMilestone(RaceFrame& out) {
    if (km_ >= nextMilestoneValue_) {
        ++idFlagControll_;
        nextMilestoneValue_ = kMiniCheckpointKm * idFlagControll_;
        markerVisible_ = true;
        out.milestone = true;
    }
    if (!markerVisible_) return;
    markerX_ -= kMarkerSpeed;
    // The life is paid when the marker arrives, not when the milestone is crossed. With
    // idFlagControll_ at 3 and nothing paid yet, the first arrival gives 1 < 2 and the marker runs
    // again; the second gives 2 < 2 and it stops.
    if (markerX_ > kMarkerStopX) return;
    markerX_ = kMarkerStartX;
    ++lives_;
    ++milestonesPaid_;
    out.lifeGained = true;
    // Two milestones close together each pay their life: the marker runs again.
    markerVisible_ = milestonesPaid_ < idFlagControll_ - 1;
}

}  // namespace hangman
