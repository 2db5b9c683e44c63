#include "game.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/app.h"
#include "engine/display/shapes.h"
#include "engine/platform/files.h"
#include "engine/platform/messages.h"
#include "engine/platform/net.h"
#include "rules/adCadence.h"
#include "rules/functions.h"
#include "rules/personOwnership.h"
#include "scenes/sceneIds.h"
#include "services/analytics.h"
#include "services/audioManager.h"
#include "services/bannerManager.h"
#include "services/bannerZarn.h"
#include "services/debugOverlay.h"
#include "services/notificationUnit.h"
#include "state/myWords.h"
#include "state/twoPlayers.h"
#include "ui/particleSystem.h"
#include "ui/shadowText.h"
#include "ui/spinner.h"

namespace hangman {

namespace {
constexpr const char* kSaveFile = "GameData.json";
// What start-up learnt from the word lists, so an unchanged content is not read again. It
// lives in the cache; older builds kept it among the documents.
constexpr const char* kSummaryFile = "ContentSummary.json";
constexpr const char* kSpecialKeysFile = "SpecialKeys.json";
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
}  // namespace

void LetterboxBands::recolor(int topR, int topG, int topB, int downR, int downG, int downB) {
    if (bgSplashTop) bgSplashTop->setFillColor(engine::Color::rgb255(topR, topG, topB));
    if (bgSplashDown) bgSplashDown->setFillColor(engine::Color::rgb255(downR, downG, downB));
}

Game::Game(engine::App& app, Platform platform, std::uint32_t seed)
    : app_(app), platform_(platform), rng_(seed) {}

Game::~Game() = default;

// --- Save state -----------------------------------------------------------------------

bool Game::SaveGameData() {
    const std::string text = saveText(data_);
    const bool ok = app_.files().writeAtomic(engine::Folder::Documents, kSaveFile, text);
    if (!ok) std::fprintf(stderr, "save: cannot write %s\n", kSaveFile);
    app_.trace().write("save", {{"ok", ok}});
    // The progress on the player's own words is booked at the same moments, in its files.
    if (myWords_) myWords_->saveProgress();
    return ok;
}

void Game::LoadGameData() {
    const auto stored = app_.files().readJson(engine::Folder::Documents, kSaveFile);
    if (!stored || !stored->is_object()) {
        if (app_.files().exists(engine::Folder::Documents, kSaveFile))
            std::fprintf(stderr, "save: %s cannot be read; keeping the game in memory\n",
                         kSaveFile);
        return;
    }
    assignFromJson(data_, *stored);
}

void Game::ShowGameData() {
    if (!app_.files().exists(engine::Folder::Documents, kSaveFile)) {
        debugMessage("SAVE STATE", "GAME DATA NOT EXIST");
        return;
    }
    debugMessage("SAVE STATE", "LIST GAME DATA LOADED");
    if (KEY_DEBUG_GERAL) {
        const auto text = app_.files().readText(engine::Folder::Documents, kSaveFile);
        std::printf("%s\n", text ? text->c_str() : "");
    }
}

void Game::RemoveGameData(const std::string& fileName) {
    std::string reason;
    if (app_.files().remove(engine::Folder::Documents, fileName, &reason))
        debugMessage("SAVE STATE", "GAME DATA REMOVED");
    else
        debugMessage("SAVE STATE", "GAME DATA NOT EXIST [" + reason + "]");
}

std::vector<std::string> Game::loadContentChecked() {
    content_ = loadContentSummarised();
    std::vector<std::string> faults = content_.faults;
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

void Game::adoptEngineAppSave() {
    // Builds before the folder had the game's name kept the save in the engine's default.
    if (!app_.options().documentsDir.empty()) return;
    const std::string old = engine::Files::defaultDocuments(kFormerDocumentsFolder);
    auto& files = app_.files();
    if (files.exists(engine::Folder::Documents, kSaveFile) ||
        old == files.folder(engine::Folder::Documents))
        return;
    if (!files.adopt(engine::Folder::Documents, kSaveFile, old + "/" + kSaveFile)) return;
    files.adopt(engine::Folder::Documents, kSpecialKeysFile, old + "/" + kSpecialKeysFile);
    std::error_code ec;
    std::filesystem::remove(old, ec);  // only when nothing else is left in it
    std::fprintf(stderr, "save: moved %s from %s to %s\n", kSaveFile, old.c_str(),
                 files.folder(engine::Folder::Documents).c_str());
}

bool Game::loadSaveState(std::string& error) {
    data_ = makeDefaultGameData(content_);
    auto& files = app_.files();
    // Writes killed before their rename leave their temporary files behind: those of every
    // file of the folder (the save, the letters, the player's lists, the window...).
    files.removeOrphanTemps(engine::Folder::Documents);
    files.removeOrphanTemps(engine::Folder::Cache, kSummaryFile);
    if (files.exists(engine::Folder::Documents, kSaveFile)) {
        engine::ReadFailure failure = engine::ReadFailure::None;
        const auto stored = files.readJson(engine::Folder::Documents, kSaveFile, &failure);
        if (failure == engine::ReadFailure::Denied) {
            // The player's progress is there but out of reach: never rename or replace it.
            error = engine::trFormat(
                "The save file %s cannot be read (permission denied). Fix its permissions and "
                "start again.",
                {files.folder(engine::Folder::Documents) + "/" + kSaveFile});
            return false;
        }
        if (stored && stored->is_object()) {
            // Solved marks past a count the summary gave: the lists themselves decide
            // whether the category really is that short.
            if (contentFromSummary_ && mergeDropsMarks(*stored, content_)) {
                const std::string stamp = stampOf(files, content_).stamp;
                content_ = loadContentFromLists(stamp);
                if (!content_.faults.empty()) {
                    error = "The game's word lists cannot be read: " + content_.faults.front();
                    return false;
                }
                data_ = makeDefaultGameData(content_);
            }
            CheckSaveStateIntegrity(data_, *stored, content_);
        } else {
            // A damaged save is kept for inspection rather than silently replaced.
            const auto aside = files.renameAside(engine::Folder::Documents, kSaveFile, ".damaged");
            std::fprintf(stderr, "save: %s is not a readable record; kept as %s\n", kSaveFile,
                         aside ? aside->c_str() : "(rename failed)");
        }
    }
    return true;
}

// --- Content --------------------------------------------------------------------------

Content Game::loadContentSummarised() {
    auto& files = app_.files();
    Content content = loadIndexes(resourceReader());
    const ContentStamp stamp = stampOf(files, content);
    // An index or a table at fault: the whole content is read, so every fault is named.
    if (content.faults.empty() && !stamp.stamp.empty()) {
        const auto stored =
            files.readJson(engine::Folder::Cache, kSummaryFile, nullptr, kMaxSummaryBytes);
        if (auto summary = stored ? summaryFromJson(*stored, content, stamp) : std::nullopt) {
            for (auto& [code, lang] : content.languages)
                lang.wordCounts = std::move(summary->wordCounts[code]);
            letters_.setLetters(std::move(summary->letters));
            contentFromSummary_ = true;
            return content;
        }
    }
    return loadContentFromLists(stamp.stamp);
}

Content Game::loadContentFromLists(const std::string& stamp) {
    letters_ = LetterCollector{};
    contentFromSummary_ = false;
    Content content =
        loadContent(resourceReader(), [this](const std::string& word) { letters_.add(word); });
    if (stamp.empty()) return content;
    ContentSummary summary{stamp, {}, letters_.letters()};
    for (const auto& [code, lang] : content.languages) summary.wordCounts[code] = lang.wordCounts;
    // Written once start-up is past its checks, like every other file.
    pendingSummary_ = summaryToJson(summary).dump();
    return content;
}

TextReader Game::resourceReader() {
    return [this](const std::string& path) {
        return app_.files().readText(engine::Folder::Resources, path);
    };
}

nlohmann::json Game::LoadJson(const std::string& path) {
    return hangman::LoadJson(resourceReader(), path);
}

bool Game::fileExists(const std::string& fileName, bool documents) {
    if (fileName.empty()) {
        std::fprintf(stderr, "fileName does not exist\n");
        return false;
    }
    return app_.files().exists(documents ? engine::Folder::Documents : engine::Folder::Resources,
                               fileName);
}

void Game::buildSpecialLetterTable() {
    // The lists were read once at start for their counts; their letters came with them.
    const SpecialKeys keys = letters_.build();
    if (!app_.files().writeAtomic(engine::Folder::Documents, kSpecialKeysFile,
                                  keys.toJson().dump()))
        std::fprintf(stderr, "special letters: cannot write %s\n", kSpecialKeysFile);
    specialBuilt_ = true;
}

SpecialKeys Game::loadSpecialKeys() {
    const auto stored = app_.files().readJson(engine::Folder::Documents, kSpecialKeysFile);
    return stored ? SpecialKeys::fromJson(*stored) : SpecialKeys{};
}

// --- Lives ----------------------------------------------------------------------------

std::int64_t Game::nowSeconds() const {
    return app_.clock().wallSeconds();
}

LifeCheck Game::checkNewLife() {
    return CheckNewLife(data_.timerRecover, data_.life, data_.maxLife, data_.maxTimerRecover,
                        nowSeconds());
}

// --- Characters -----------------------------------------------------------------------

void Game::buyPerson(int character) {
    markPersonBought(data_.customPerson, character);
    SaveGameData();
}

void Game::SelectPerson(int character) {
    markPersonSelected(data_.customPerson, character);
    SaveGameData();
}

int Game::selectedPerson() const {
    return getIdSelectedPerson(data_.customPerson);
}

std::string Game::personFolder() const {
    return "data/graphic/hi/person/" + selectedPersonFolder(data_);
}

// --- Notifications --------------------------------------------------------------------

void Game::MakeNotification(const std::string& scene) {
    notifications_->MakeNotification(scene);
}

void Game::SetNotification(const std::string& text, const nlohmann::json& payload,
                           const std::string& delay) {
    notifications_->SetNotification(text, payload, delay);
}

void Game::CancellAllNotifications() {
    notifications_->CancellAllNotifications();
}

// --- Visuals and scenes ---------------------------------------------------------------

void Game::ShowParticle(float x, float y) {
    particles_->ShowParticle(x, y);
}
void Game::DestroyParticle() {
    particles_->DestroyParticle();
}

void Game::gotoScene(const std::string& name, const std::string& effect, double durationMs,
                     nlohmann::json params) {
    app_.scenes().gotoScene(name, effect, durationMs, std::move(params));
}

void Game::ClearSceneMemory(engine::Group& view) {
    view.removeAllListeners();
    view.clear();
    // Every timer and tween of the game goes, not only the screen's own.
    app_.timers().cancelAll();
    app_.tweens().cancelAll();
}

std::string Game::EffectRandom(std::initializer_list<int> numbers) {
    return hangman::EffectRandom(rng_, numbers);
}

bool Game::online() {
    return app_.net().isOnline();
}

void Game::debugMessage(const std::string& title, const std::string& message) const {
    hangman::debugMessage(KEY_DEBUG_GERAL, title, message);
}

void Game::usedMemory(const std::string& scene, const std::string& tag) const {
    hangman::usedMemory(KEY_DEBUG_GERAL, scene, tag, engine::Device::memoryKb());
}

// F12 saves a screenshot for every player; the "s" key is a developer aid behind --dev.
// Added first, this listener is asked last, after the screen's own.
void Game::installCaptureKeys() {
    const bool devKey = app_.options().dev && !isPhone();
    app_.input().addKeyListener([this, devKey](const engine::KeyEvent& e) {
        if (e.phase != engine::KeyPhase::Up) return false;
        if (e.name == "f12" || (devKey && e.name == "s")) {
            const std::string path = app_.captureToPictures("quendo-hangman");
            if (e.name == "s")
                std::printf("Tela salva ..\n");
            else if (!path.empty())
                std::printf("screenshot: %s\n", path.c_str());
            return true;
        }
        return false;
    });
}

// --- Start-up -------------------------------------------------------------------------

namespace {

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

bool Game::start(std::string& error) {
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
    myWords_ = std::make_unique<MyWords>(app_.files(), letters_.build());
    myWords_->load();
    categories_.setMyWords(myWords_.get());
    twoPlayers_ = std::make_unique<TwoPlayers>();
    twoPlayers_->loadNames(app_.files());

    // A save from a newer build must survive untouched, so the test runs before any write.
    appGameName_ = KEY_AppGameName;
    appGameVersion_ = deriveAppVersion(platform_);
    if (compareVersions(data_.version, appGameVersion_) > 0) {
        error = "Error incorret version\n Old version V" + data_.version + "\n Current version V" +
                appGameVersion_;
        return false;
    }

    // The player's files that could not be read whole go aside now that writing is allowed.
    myWords_->keepAside();
    // The summary moved to the cache; the copy an older build left among the documents goes.
    auto& files = app_.files();
    if (files.exists(engine::Folder::Documents, kSummaryFile) &&
        files.folder(engine::Folder::Documents) != files.folder(engine::Folder::Cache))
        files.remove(engine::Folder::Documents, kSummaryFile);
    if (!pendingSummary_.empty()) {
        files.writeAtomic(engine::Folder::Cache, kSummaryFile, pendingSummary_);
        pendingSummary_.clear();
    }

    notifications_ =
        std::make_unique<NotificationUnit>(data_, isPhone(), app_.clock(), app_.notifications());
    if (launchArgs) notifications_->handleLaunch(*launchArgs);

    runConfig();
    return true;
}

void Game::runConfig() {
    audioManager_ = std::make_unique<AudioManager>(app_.audio(), [this](const std::string& path) {
        return app_.files().fullPath(engine::Folder::Resources, path).value_or(path);
    });
    for (const auto& [id, file] : kSounds) audioManager_->AddSound(id, file);
    if (!switchOn(data_.music)) audioManager_->DisableMusic();
    if (!switchOn(data_.sound)) audioManager_->DisableSound();

    particles_ = std::make_unique<ParticleSystem>(app_);
    spinner_ = std::make_unique<Spinner>(app_);

    debugBannerZarn_ = KEY_BannerZarn_DebugStatus;
    GA_ =
        std::make_unique<GAnalytics>(app_.analytics(), KEY_AppGameName, appGameVersion_,
                                     isPhone() ? KEY_GoogleAnalyticsGame : kAnalyticsPlaceholderId,
                                     isPhone() ? KEY_GoogleAnalyticsGame : kAnalyticsPlaceholderId,
                                     KEY_GoogleAnalytics_TestMode);
    GA_zarnBanner_ = std::make_unique<GAZarnBanner>();

    const std::string server =
        app_.options().serverUrl.empty() ? kDefaultServer : app_.options().serverUrl;
    bannerZarn_ = std::make_unique<BannerZarn>(*GA_zarnBanner_, debugBannerZarn_, app_.net(),
                                               server, KEY_BannerZarn(platform_), data_.language);
    bannerZarn_->zarnBannerInternalListener();

    if (data_.gameExibitionBannerShow == 0) {
        data_.gameExibitionBannerCounter = 0;
        data_.gameExibitionBannerShow = drawBannerGap(rng_);
    }

    const AdsContext ads{
        app_.trace(), *GA_, data_, rng_, [this] { SaveGameData(); }, platform_, app_.options().dev};
    switch (platform_) {
        case Platform::Android:
            bannerManager_ = std::make_unique<BannerManager>(
                ads, app_.bannerAds(), app_.videoAds(), KEY_HybridBanner_Android_Unity,
                KEY_HybridBanner_Android_Admob, KEY_HybridBanner_TestMode,
                KEY_HybridBanner_DebugMode);
            break;
        case Platform::IOS:
            bannerManager_ = std::make_unique<BannerManager>(
                ads, app_.bannerAds(), app_.videoAds(), KEY_HybridBanner_iOS_Unity,
                KEY_HybridBanner_iOS_Admob, KEY_HybridBanner_TestMode, KEY_HybridBanner_DebugMode);
            break;
        case Platform::Desktop:
            bannerManager_ = std::make_unique<BannerManager>(ads, app_.bannerAds(), app_.videoAds(),
                                                             "FAKE", "FAKE", true, true);
            break;
    }

    // The version test passed in start(); a stored empty or older version is brought up.
    if (compareVersions(data_.version, appGameVersion_) < 0 || data_.version.empty())
        data_.version = appGameVersion_;

    GA_zarnBanner_->init();

    switch (platform_) {
        case Platform::Android:
            data_.linkToRating = KEY_LinkToRating_Android;
            break;
        case Platform::IOS:
            data_.linkToRating = KEY_LinkToRating_iOS;
            break;
        case Platform::Desktop:
            data_.linkToRating = KEY_LinkToRating_Simulator;
            break;
    }
    if (!data_.ratedGame) data_.countRating = addSaturated(data_.countRating, 1);
    // Start-up writes the record once, when every step has run: the steps in between have
    // nothing a player could lose, and each write costs a disk sync.
    SaveGameData();

    if (app_.options().dev && !isPhone()) {
        debugOverlay_ = std::make_unique<DebugOverlay>(app_);
        debugOverlay_->start();
    }
    installCaptureKeys();
}

}  // namespace hangman
