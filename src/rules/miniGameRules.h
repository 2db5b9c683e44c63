#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "rules/letterTable.h"
#include "rules/matchRules.h"

// The rules of the mini game's lobby and of the submarine race without any display: the
// scenes turn this state into pictures and sounds, the unit tests drive it directly.
namespace hangman {

// --- Lobby --------------------------------------------------------------------------------

inline constexpr int kMiniCheckpoints = 10;
inline constexpr int kMiniCheckpointKm = 100;
inline constexpr int kMiniPrizePerCheckpoint = 50;

// Whole hundreds of a distance, 0 to 10.
int checkpointOf(double km);

struct CheckpointPrize {
    int checkpoint = 0;
    int coins = 0;
};

// The prize due in the lobby: only the highest checkpoint reached counts, and only once.
std::optional<CheckpointPrize> checkpointPrize(double bestKm, double lastCheckPoint);

// "Kms" text of the lobby's third paragraph.
std::string kmText(double km);

// --- Race content -------------------------------------------------------------------------

// keySpecial.json: [lower groups, upper groups, [[base], ...]] as a folding table.
SpecialKeys letterTableKeys(const nlohmann::json& table);

// Uniform draw of 0 .. n-1 (n > 0).
int drawIndex(int n, std::mt19937& rng);

// --- Race ---------------------------------------------------------------------------------

enum class WordEnd { None, TimedOut, Solved, Lost };

enum class SharkMode { Idle, Attacking };
enum class SharkDirection { Approach, Retreat };

// What one frame of the race asks the screen to show or play.
struct RaceFrame {
    WordEnd wordEnd = WordEnd::None;
    bool runOver = false;     // the word end used the last life
    int coins = 0;            // paid for a solved word
    bool milestone = false;   // the marker starts showing a new "x" number
    bool lifeGained = false;  // the marker arrived
    bool boostStep = false;
    bool bubblesSound = false;
    bool hitStarted = false;  // first frame of the hit flash
    bool hitEnded = false;
    int flagTurnedGreen = 0;  // flag number (1-10), 0 for none
};

class RaceRules {
public:
    static constexpr int kStartLives = 5;
    static constexpr int kMaxKm = 1000;
    static constexpr int kMaxMisses = 6;
    static constexpr int kGuardFrames = 20;
    static constexpr int kTimeMax = 60;
    static constexpr int kLetterKm = 2;
    static constexpr int kWordKm = 10;
    static constexpr double kNextWordMs = 2600;
    static constexpr double kBlinkMs = 250;

    // Submarine and shark places (top-left corners, pictures at half size).
    static constexpr float kSubRestX = 300;
    static constexpr float kSubRestY = 330;
    static constexpr float kBobStep = 0.5f;
    static constexpr float kBobRange = 25;
    static constexpr float kBoostStepX = 2;
    static constexpr float kSharkStartX = -120;
    static constexpr float kSharkPictureWidth = 260;  // before the half-size scaling
    static constexpr float kSharkReach = 130;         // its nose meets the tail here
    static constexpr float kSharkNudge = 15;
    static constexpr float kSharkSpeed = 8;
    static constexpr int kNudgesToAttack = 6;
    static constexpr int kHitFrames = 25;
    static constexpr int kDangerMisses = 4;
    static constexpr int kDangerFlipFrames = 15;
    static constexpr int kBoostStepEvery = 6;
    static constexpr int kBubblesSoundEvery = 5;
    static constexpr float kFillPerKm = 0.45f;

    // Milestone marker: slides left and pays a life where it stops.
    static constexpr float kMarkerFirstX = 477;
    static constexpr float kMarkerStartX = 668;
    static constexpr float kMarkerStopX = 400;
    static constexpr float kMarkerSpeed = 0.8f;

    RaceRules();

    // A new word on this key form: everything of the previous word is reset.
    void startWord(std::vector<std::string> keyForm);

    // --- Input
    bool wordOpen() const;
    bool canGuess(int key) const;
    GuessOutcome guess(int key);

    // One countdown second; the first runs when the word starts.
    void tick();

    // One frame after the sea and bubbles moved (steps in the race's order).
    RaceFrame frame();

    // The record the run leaves: KM as the last distance, and as the best when higher.
    // True when it is a new best.
    bool record(double& bestKm, double& lastKm) const;

    // --- State the screen shows
    int lives() const { return lives_; }
    int km() const { return km_; }
    int idFlagControll() const { return idFlagControll_; }
    int nextMilestoneValue() const { return nextMilestoneValue_; }
    int errado() const { return errado_; }
    int timeCount() const { return timeCount_; }
    int secondsLeft() const { return kTimeMax - timeCountShown_; }
    bool timeIsOver() const { return timeIsOver_; }
    int turboType() const { return turboType_; }
    int keyDelay() const { return keyDelay_; }
    bool repete() const { return repete_; }
    int slots() const { return static_cast<int>(key_.size()); }
    const std::vector<std::string>& keyForm() const { return key_; }
    bool revealed(int slot) const { return revealed_[static_cast<std::size_t>(slot)]; }
    KeyLook keyLook(int key) const { return keys_[static_cast<std::size_t>(key)]; }
    bool flagGreen(int flag) const { return green_[static_cast<std::size_t>(flag - 1)]; }
    int flagId() const { return flagId_; }
    float fillWidth() const { return fillWidth_; }

    float subX() const { return subX_; }
    float subY() const { return kSubRestY + bob_; }
    bool subVisible() const { return subVisible_; }
    bool boostVisible() const { return boostVisible_; }
    float boostAlpha() const { return boostAlpha_; }
    bool swirl() const { return swirl_; }  // the hit flash's swirl is on

    float sharkX() const { return sharkX_; }
    float sharkY() const { return subY() + 20; }  // rides below the submarine
    SharkMode sharkMode() const { return sharkMode_; }
    SharkDirection sharkDirection() const { return sharkDirection_; }
    int sharkNudges() const { return nudges_; }

    bool markerVisible() const { return markerVisible_; }
    float markerX() const { return markerX_; }
    int markerNumber() const { return idFlagControll_ - 1; }

private:
    void nudgeShark();
    void attack();
    void stepDanger();
    void stepBob();
    void stepBoost(RaceFrame& out);
    void stepHit(RaceFrame& out);
    void stepShark();
    void stepDistance(RaceFrame& out);
    void stepWordEnd(RaceFrame& out);
    void stepMilestone(RaceFrame& out);
    bool allShown() const;

    // Word
    std::vector<std::string> key_;
    std::vector<bool> revealed_;
    std::array<KeyLook, kKeyCount> keys_{};
    int errado_ = 0;
    int timeCount_ = 0;
    int timeCountShown_ = 0;  // before a time-out sets the count back
    bool timeIsOver_ = false;
    bool repete_ = false;
    bool acertouLetra_ = false;

    // Run
    int lives_ = kStartLives;
    int km_ = 0;
    int idFlagControll_ = 1;
    int nextMilestoneValue_ = kMiniCheckpointKm;
    int keyDelay_ = 0;
    int flagId_ = 1;
    std::array<bool, kMiniCheckpoints> green_{};
    float fillWidth_ = 0;

    // Submarine
    float subX_ = kSubRestX;
    float bob_ = 0;
    float bobStep_ = kBobStep;
    bool subVisible_ = true;
    int subAlertTime_ = 0;
    int subAlertStatus_ = 1;
    int turboType_ = 0;
    int boostFrames_ = 0;
    int boostStepFrames_ = 0;
    int boostSteps_ = 0;
    bool boostVisible_ = false;
    float boostAlpha_ = 1;
    bool flashSubmarine_ = false;  // the shark reached the tail; the flash runs
    bool swirl_ = false;
    int hitFrames_ = 0;

    // Shark
    float sharkX_ = kSharkStartX;
    SharkMode sharkMode_ = SharkMode::Idle;
    SharkDirection sharkDirection_ = SharkDirection::Approach;
    int nudges_ = 0;

    // Marker
    bool markerVisible_ = false;
    float markerX_ = kMarkerFirstX;
    int milestonesPaid_ = 0;
};

}  // namespace hangman
