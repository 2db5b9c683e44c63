#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>

#include "gameConfigKeys.h"
#include "rules/functions.h"
#include "rules/letterTable.h"
#include "state/categories.h"
#include "state/content.h"
#include "state/gameData.h"

namespace engine {
class App;
class Rect;
class Group;
}  // namespace engine

namespace hangman {

class AudioManager;
class BannerManager;
class GAnalytics;
class GAZarnBanner;
class Spinner;
class BannerZarn;
class NotificationUnit;
class ParticleSystem;
class DebugOverlay;
class MyWords;
struct TwoPlayers;
struct AccessibilityOptions;

// The four bands that fill the window outside the 640 x 960 area. Every screen recolours
// the top and bottom ones so they continue its own background.
struct LetterboxBands {
    engine::Rect* bgSplashTop = nullptr;
    engine::Rect* bgSplashDown = nullptr;
    engine::Rect* bgSplashLeft = nullptr;
    engine::Rect* bgSplashRight = nullptr;

    // Colours in 0-255 per channel; before the splash made them this does nothing.
    void recolor(int topR, int topG, int topB, int downR, int downG, int downB);
};

// Everything the screens share: the save state, the services made at start-up and the
// platform. One Game exists per run and is handed to every scene.
class Game {
public:
    Game(engine::App& app, Platform platform, std::uint32_t seed);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    engine::App& app() { return app_; }
    Platform platform() const { return platform_; }
    bool isPhone() const { return platform_ != Platform::Desktop; }

    GameData& data() { return data_; }
    const Content& content() const { return content_; }
    std::mt19937& rng() { return rng_; }

    AudioManager& audioManager() { return *audioManager_; }
    BannerManager& bannerManager() { return *bannerManager_; }
    GAnalytics& GA() { return *GA_; }
    GAZarnBanner& GA_zarnBanner() { return *GA_zarnBanner_; }
    Spinner& spinner() { return *spinner_; }
    BannerZarn& bannerZarn() { return *bannerZarn_; }
    NotificationUnit& notifications() { return *notifications_; }
    LetterboxBands& bands() { return bands_; }

    const std::string& appGameName() const { return appGameName_; }
    const std::string& appGameVersion() const { return appGameVersion_; }
    bool debugBannerZarn() const { return debugBannerZarn_; }

    // --- Save state
    // Writes the whole record to GameData.json atomically; false when the write failed.
    bool SaveGameData();
    // Replaces the record by the file's content; an unreadable file keeps the record.
    void LoadGameData();
    void ShowGameData();
    void RemoveGameData(const std::string& fileName);

    // --- Content
    TextReader resourceReader();
    nlohmann::json LoadJson(const std::string& path);
    bool fileExists(const std::string& fileName, bool documents = false);
    // The categories of the current language and their progress, My words included.
    Categories& categories() { return categories_; }

    // --- The player's own words: one more category, after the content's, in every
    // language. Its words and progress live in files of their own (state/myWords.h).
    MyWords& myWords() { return *myWords_; }

    // --- Two players: the names (in a file of their own) and the running score.
    TwoPlayers& twoPlayers() { return *twoPlayers_; }

    // --- The accessibility panel's options (in a file of their own).
    AccessibilityOptions& accessibility() { return *accessibility_; }
    // Keeps the options and applies what the engine does for them (reduced motion).
    void setAccessibility(const AccessibilityOptions& options);
    // Hands the kept options to the engine: motion, text contrast, speech.
    void applyAccessibility();

    // --- Special letters: built once a run by the splash, read back by each match.
    void buildSpecialLetterTable();
    bool specialLetterTableBuilt() const { return specialBuilt_; }
    SpecialKeys loadSpecialKeys();

    // --- Lives: one recovery check at the current wall time (the callers store the result).
    LifeCheck checkNewLife();
    std::int64_t nowSeconds() const;

    // --- Characters (each saves)
    void buyPerson(int character);
    void SelectPerson(int character);
    int selectedPerson() const;
    // "data/graphic/hi/person/" + the selected character's folder.
    std::string personFolder() const;

    // --- Notifications (see rules/notificationRules.h)
    void MakeNotification(const std::string& scene);
    void SetNotification(const std::string& text, const nlohmann::json& payload,
                         const std::string& delay);
    void CancellAllNotifications();

    // --- Shared visuals
    void ShowParticle(float x, float y);
    void DestroyParticle();

    // --- Scenes: fade by default; a negative duration takes the scene manager's default.
    void gotoScene(const std::string& name, const std::string& effect = "fade",
                   double durationMs = -1, nlohmann::json params = nlohmann::json::object());
    // Removes the view's listeners and objects and cancels every timer and tween.
    void ClearSceneMemory(engine::Group& view);

    bool online();
    // Console logging behind KEY_DEBUG_GERAL.
    void debugMessage(const std::string& title, const std::string& message) const;
    void usedMemory(const std::string& scene, const std::string& tag) const;

    // The record's and the special letters' files in the documents folder.
    static constexpr const char* kSaveFile = "GameData.json";
    static constexpr const char* kSpecialKeysFile = "SpecialKeys.json";

private:
    // Start-up (startup.h) reads the content and the save into the Game and makes its
    // services, once, before the first screen.
    friend class Startup;

    engine::App& app_;
    Platform platform_;
    std::mt19937 rng_;
    Content content_;
    GameData data_;
    Categories categories_{content_, data_, resourceReader()};
    std::string appGameName_;
    std::string appGameVersion_;
    bool debugBannerZarn_ = false;
    bool specialBuilt_ = false;
    LetterCollector letters_;  // fed while start-up reads the word lists

    std::unique_ptr<AudioManager> audioManager_;
    std::unique_ptr<BannerManager> bannerManager_;
    std::unique_ptr<GAnalytics> GA_;
    std::unique_ptr<GAZarnBanner> GA_zarnBanner_;
    std::unique_ptr<Spinner> spinner_;
    std::unique_ptr<BannerZarn> bannerZarn_;
    std::unique_ptr<NotificationUnit> notifications_;
    std::unique_ptr<ParticleSystem> particles_;
    std::unique_ptr<DebugOverlay> debugOverlay_;
    std::unique_ptr<MyWords> myWords_;
    std::unique_ptr<TwoPlayers> twoPlayers_;
    std::unique_ptr<AccessibilityOptions> accessibility_;
    LetterboxBands bands_;
};

}  // namespace hangman
