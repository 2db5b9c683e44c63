#include "startup.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/app.h"
#include "engine/platform/files.h"
#include "engine/platform/messages.h"
#include "engine/platform/net.h"
#include "game.h"
#include "rules/adCadence.h"
#include "rules/functions.h"
#include "scenes/sceneIds.h"
#include "services/analytics.h"
#include "services/audioManager.h"
#include "services/bannerManager.h"
#include "services/bannerZarn.h"
#include "services/debugOverlay.h"
#include "services/notificationUnit.h"
#include "state/accessibilityOptions.h"
#include "state/myWords.h"
#include "state/twoPlayers.h"
#include "ui/particleSystem.h"
#include "ui/shadowText.h"
#include "ui/spinner.h"
#include "ui/splashStartWork.h"

namespace hangman {

namespace {
// What start-up learnt from the word lists, so an unchanged content is not read again. It
// lives in the cache; older builds kept it among the documents.
constexpr const char* kSummaryFile = "ContentSummary.json";
// Where saves lived before the documents folder was named after the game.
constexpr const char* kFormerDocumentsFolder = "engine-app";

ContentStamp stampOf(const engine::Files& files, const Content& content) {
    return contentStamp(content, [&files](const std::string& path) {
        ListFile list;
        auto text = files.stamp(engine::Folder::Resources, path, &list.size);
        if (!text) return std::optional<ListFile>();
        list.stamp = std::move(*text);
        return std::optional<ListFile>(std::move(list));
    });
}

std::string installFaultMessage(const std::string& resources,
                                const std::vector<std::string>& faults) {
    constexpr std::size_t kListed = 8;
    std::string text =
        engine::trFormat("%s cannot start: files of the game are missing or damaged in %s:",
                         {KEY_AppGameName, resources});
    for (std::size_t i = 0; i < faults.size() && i < kListed; ++i) text += "\n  " + faults[i];
    if (faults.size() > kListed)
        text += "\n  " + engine::trFormat("and %s more", {std::to_string(faults.size() - kListed)});
    text += "\n";
    text += engine::tr("Your progress was not touched. Reinstall the game (or check --resources).");
    return text;
}

std::string deriveAppVersion(Platform platform) {
    switch (platform) {
        case Platform::Android:
            return kAppVersion;
        case Platform::IOS: {
            // Characters 3 and 4 of the first piece, a dot, then the second piece.
            const auto pieces = explode(kAppVersion, '.');
            std::string first = pieces.empty() ? "" : pieces[0];
            std::string head = first.size() >= 3 ? first.substr(2, 2) : "";
            return head + "." + (pieces.size() > 1 ? pieces[1] : "");
        }
        case Platform::Desktop:
            break;
    }
    return "";
}

const std::pair<const char*, const char*> kSounds[] = {
    {"button", "button.mp3"},
    {"applause", "applause.mp3"},
    {"buyItem", "buyItem.mp3"},
    {"buzz", "buzz.mp3"},
    {"coin", "coin.mp3"},
    {"useItem", "useItem.mp3"},
    {"zap", "zap.mp3"},
    {"itemClock", "itemClock.mp3"},
    {"key", "key.mp3"},
    {"click", "click.mp3"},
    {"bubbles", "bubbles.mp3"},
    {"boost", "boost.mp3"},
    {"hitSubmarine", "hitSubmarine.mp3"},
    {"soundStartGame", "soundStartGame.mp3"},
    {"soundGameOver", "soundGameOver.mp3"},
    {"soundAcerto", "soundAcerto.mp3"},
    {"soundErro", "soundErro.mp3"},
    {"getPrize", "SynthChime2.mp3"},
};

}  // namespace

Startup::Startup(Game& game) : game_(game), app_(game.app()) {}

std::vector<std::string> Startup::loadContentChecked() {
    game_.content_ = loadContentSummarised();
    std::vector<std::string> faults = game_.content_.faults;
    const auto& files = app_.files();
    for (const char* font : {kGameFont, kUiFont, kUiBoldFont})
        if (!files.readable(engine::Folder::Resources, font))
            faults.push_back(std::string(font) + ": " + engine::tr("missing or unreadable"));
    for (const auto& code : languageCodes()) {
        const std::string policy = privacyPolicyPath(code);
        if (!files.readable(engine::Folder::Resources, policy))
            faults.push_back(policy + ": " + engine::tr("missing or unreadable"));
    }
    return faults;
}

void Startup::adoptEngineAppSave() {
    // Builds before the folder had the game's name kept the save in the engine's default.
    if (!app_.options().documentsDir.empty()) return;
    const std::string old = engine::Files::defaultDocuments(kFormerDocumentsFolder);
    auto& files = app_.files();
    if (files.exists(engine::Folder::Documents, Game::kSaveFile) ||
        old == files.folder(engine::Folder::Documents))
        return;
    if (!files.adopt(engine::Folder::Documents, Game::kSaveFile, old + "/" + Game::kSaveFile))
        return;
    files.adopt(engine::Folder::Documents, Game::kSpecialKeysFile,
                old + "/" + Game::kSpecialKeysFile);
    std::error_code ec;
    std::filesystem::remove(old, ec);  // only when nothing else is left in it
    std::fprintf(stderr, "save: moved %s from %s to %s\n", Game::kSaveFile, old.c_str(),
                 files.folder(engine::Folder::Documents).c_str());
}

bool Startup::loadSaveState(std::string& error) {
    game_.data_ = makeDefaultGameData(game_.content_);
    auto& files = app_.files();
    // Writes killed before their rename leave their temporary files behind: those of every
    // file of the folder (the save, the letters, the player's lists, the window...).
    files.removeOrphanTemps(engine::Folder::Documents);
    files.removeOrphanTemps(engine::Folder::Cache, kSummaryFile);
    if (files.exists(engine::Folder::Documents, Game::kSaveFile)) {
        engine::ReadFailure failure = engine::ReadFailure::None;
        const auto stored = files.readJson(engine::Folder::Documents, Game::kSaveFile, &failure);
        if (failure == engine::ReadFailure::Denied) {
            // The player's progress is there but out of reach: never rename or replace it.
            error = engine::trFormat(
                "The save file %s cannot be read (permission denied). Fix its permissions and "
                "start again.",
                {files.folder(engine::Folder::Documents) + "/" + Game::kSaveFile});
            return false;
        }
        if (stored && stored->is_object()) {
            // Solved marks past a count the summary gave: the lists themselves decide
            // whether the category really is that short.
            if (contentFromSummary_ && mergeDropsMarks(*stored, game_.content_)) {
                const std::string stamp = stampOf(files, game_.content_).stamp;
                game_.content_ = loadContentFromLists(stamp);
                if (!game_.content_.faults.empty()) {
                    error =
                        "The game's word lists cannot be read: " + game_.content_.faults.front();
                    return false;
                }
                game_.data_ = makeDefaultGameData(game_.content_);
            }
            CheckSaveStateIntegrity(game_.data_, *stored, game_.content_);
        } else {
            // A damaged save is kept for inspection rather than silently replaced.
            const auto aside =
                files.renameAside(engine::Folder::Documents, Game::kSaveFile, ".damaged");
            std::fprintf(stderr, "save: %s is not a readable record; kept as %s\n", Game::kSaveFile,
                         aside ? aside->c_str() : "(rename failed)");
        }
    }
    return true;
}

// --- Content --------------------------------------------------------------------------

Content Startup::loadContentSummarised() {
    auto& files = app_.files();
    Content content = loadIndexes(game_.resourceReader());
    const ContentStamp stamp = stampOf(files, content);
    // An index or a table at fault: the whole content is read, so every fault is named.
    if (content.faults.empty() && !stamp.stamp.empty()) {
        const auto stored =
            files.readJson(engine::Folder::Cache, kSummaryFile, nullptr, kMaxSummaryBytes);
        if (auto summary = stored ? summaryFromJson(*stored, content, stamp) : std::nullopt) {
            for (auto& [code, lang] : content.languages)
                lang.wordCounts = std::move(summary->wordCounts[code]);
            game_.letters_.setLetters(std::move(summary->letters));
            contentFromSummary_ = true;
            return content;
        }
    }
    return loadContentFromLists(stamp.stamp);
}

Content Startup::loadContentFromLists(const std::string& stamp) {
    game_.letters_ = LetterCollector{};
    contentFromSummary_ = false;
    Content content = loadContent(game_.resourceReader(),
                                  [this](const std::string& word) { game_.letters_.add(word); });
    if (stamp.empty()) return content;
    ContentSummary summary{stamp, {}, game_.letters_.letters()};
    for (const auto& [code, lang] : content.languages) summary.wordCounts[code] = lang.wordCounts;
    // Written once start-up is past its checks, like every other file.
    pendingSummary_ = summaryToJson(summary).dump();
    return content;
}

bool Startup::run(std::string& error) {
    const std::optional<nlohmann::json> launchArgs = app_.device().launchArguments();

    // A broken install stops before any write: merged against missing content, the save
    // would lose that content's progress for good.
    const std::vector<std::string> faults = loadContentChecked();
    if (!faults.empty()) {
        brokenInstall_ = true;
        error = installFaultMessage(app_.resourcesDir(), faults);
        return false;
    }
    adoptEngineAppSave();
    if (!loadSaveState(error)) return false;
    // The player's lists are checked against the same fold as the content's words.
    game_.myWords_ = std::make_unique<MyWords>(app_.files(), game_.letters_.build());
    game_.myWords_->load();
    game_.categories_.setMyWords(game_.myWords_.get());
    game_.twoPlayers_ = std::make_unique<TwoPlayers>();
    game_.twoPlayers_->loadNames(app_.files());
    game_.accessibility_ = std::make_unique<AccessibilityOptions>();
    game_.accessibility_->load(app_.files());
    game_.applyAccessibility();

    // A save from a newer build must survive untouched, so the test runs before any write.
    game_.appGameName_ = KEY_AppGameName;
    game_.appGameVersion_ = deriveAppVersion(game_.platform_);
    if (compareVersions(game_.data_.version, game_.appGameVersion_) > 0) {
        error = "Error incorret version\n Old version V" + game_.data_.version +
                "\n Current version V" + game_.appGameVersion_;
        return false;
    }

    // The player's files that could not be read whole go aside now that writing is allowed.
    game_.myWords_->keepAside();
    // The summary moved to the cache; the copy an older build left among the documents goes.
    auto& files = app_.files();
    if (files.exists(engine::Folder::Documents, kSummaryFile) &&
        files.folder(engine::Folder::Documents) != files.folder(engine::Folder::Cache))
        files.remove(engine::Folder::Documents, kSummaryFile);
    if (!pendingSummary_.empty()) {
        files.writeAtomic(engine::Folder::Cache, kSummaryFile, pendingSummary_);
        pendingSummary_.clear();
    }

    game_.notifications_ = std::make_unique<NotificationUnit>(game_.data_, game_.isPhone(),
                                                              app_.clock(), app_.notifications());
    if (launchArgs) game_.notifications_->handleLaunch(*launchArgs);

    makeServices();
    return true;
}

void Startup::makeServices() {
    game_.audioManager_ =
        std::make_unique<AudioManager>(app_.audio(), [&app = app_](const std::string& path) {
            return app.files().fullPath(engine::Folder::Resources, path).value_or(path);
        });
    for (const auto& [id, file] : kSounds) game_.audioManager_->AddSound(id, file);
    if (!switchOn(game_.data_.music)) game_.audioManager_->DisableMusic();
    if (!switchOn(game_.data_.sound)) game_.audioManager_->DisableSound();

    game_.particles_ = std::make_unique<ParticleSystem>(app_);
    game_.spinner_ = std::make_unique<Spinner>(app_);

    game_.debugBannerZarn_ = KEY_BannerZarn_DebugStatus;
    game_.GA_ = std::make_unique<GAnalytics>(
        app_.analytics(), KEY_AppGameName, game_.appGameVersion_,
        game_.isPhone() ? KEY_GoogleAnalyticsGame : kAnalyticsPlaceholderId,
        game_.isPhone() ? KEY_GoogleAnalyticsGame : kAnalyticsPlaceholderId,
        KEY_GoogleAnalytics_TestMode);
    game_.GA_zarnBanner_ = std::make_unique<GAZarnBanner>();

    const std::string server =
        app_.options().serverUrl.empty() ? kDefaultServer : app_.options().serverUrl;
    game_.bannerZarn_ =
        std::make_unique<BannerZarn>(*game_.GA_zarnBanner_, game_.debugBannerZarn_, app_.net(),
                                     server, KEY_BannerZarn(game_.platform_), game_.data_.language);
    game_.bannerZarn_->zarnBannerInternalListener();

    if (game_.data_.gameExibitionBannerShow == 0) {
        game_.data_.gameExibitionBannerCounter = 0;
        game_.data_.gameExibitionBannerShow = drawBannerGap(game_.rng_);
    }

    const AdsContext ads{app_.trace(),
                         *game_.GA_,
                         game_.data_,
                         game_.rng_,
                         [&game = game_] { game.SaveGameData(); },
                         game_.platform_,
                         app_.options().dev};
    switch (game_.platform_) {
        case Platform::Android:
            game_.bannerManager_ = std::make_unique<BannerManager>(
                ads, app_.bannerAds(), app_.videoAds(), KEY_HybridBanner_Android_Unity,
                KEY_HybridBanner_Android_Admob, KEY_HybridBanner_TestMode,
                KEY_HybridBanner_DebugMode);
            break;
        case Platform::IOS:
            game_.bannerManager_ = std::make_unique<BannerManager>(
                ads, app_.bannerAds(), app_.videoAds(), KEY_HybridBanner_iOS_Unity,
                KEY_HybridBanner_iOS_Admob, KEY_HybridBanner_TestMode, KEY_HybridBanner_DebugMode);
            break;
        case Platform::Desktop:
            game_.bannerManager_ = std::make_unique<BannerManager>(
                ads, app_.bannerAds(), app_.videoAds(), "FAKE", "FAKE", true, true);
            break;
    }

    // The version test passed in run(); a stored empty or older version is brought up.
    if (compareVersions(game_.data_.version, game_.appGameVersion_) < 0 ||
        game_.data_.version.empty())
        game_.data_.version = game_.appGameVersion_;

    game_.GA_zarnBanner_->init();

    switch (game_.platform_) {
        case Platform::Android:
            game_.data_.linkToRating = KEY_LinkToRating_Android;
            break;
        case Platform::IOS:
            game_.data_.linkToRating = KEY_LinkToRating_iOS;
            break;
        case Platform::Desktop:
            game_.data_.linkToRating = KEY_LinkToRating_Simulator;
            break;
    }
    if (!game_.data_.ratedGame) game_.data_.countRating = addSaturated(game_.data_.countRating, 1);
    // Start-up writes the record once, when every step has run: the steps in between have
    // nothing a player could lose, and each write costs a disk sync.
    game_.SaveGameData();

    if (app_.options().dev && !game_.isPhone()) {
        game_.debugOverlay_ = std::make_unique<DebugOverlay>(app_);
        game_.debugOverlay_->start();
    }
    installCaptureKeys();
}

// F12 saves a screenshot for every player; the "s" key is a developer aid behind --dev.
// Added first, this listener is asked last, after the screen's own.
void Startup::installCaptureKeys() {
    const bool devKey = app_.options().dev && !game_.isPhone();
    app_.input().addKeyListener([&app = app_, devKey](const engine::KeyEvent& e) {
        if (e.phase != engine::KeyPhase::Up) return false;
        if (e.name == "f12" || (devKey && e.name == "s")) {
            const std::string path = app.captureToPictures("quendo-hangman");
            if (e.name == "s")
                std::printf("Tela salva ..\n");
            else if (!path.empty())
                std::printf("screenshot: %s\n", path.c_str());
            return true;
        }
        return false;
    });
}

void Startup::showFirstScene() {
    const std::string& scene = app_.options().startScene;
    if (!scene.empty()) {
        // A screen opened directly still finds what the splash would have prepared.
        runSplashStartWork(game_);
        game_.gotoScene(scene, "fade", 0);
    } else {
        game_.gotoScene(sceneId::gameSplash, "slideLeft", 10);
    }
}

}  // namespace hangman
