/*
 * Ties the screens to the save record, the services and the engine; most methods forward to app_,
 * a rules function or a service. The state they share is data_: LoadGameData() fills it from disk,
 * the rules functions change it and SaveGameData() writes it back whole. The character methods
 * save at once, while a screen that edits data() has to call SaveGameData() itself. The service
 * pointers start out null and are mostly dereferenced unchecked, so calls such as
 * MakeNotification() or setAccessibility() must wait until start-up has made the services.
 */
#include "game.h"

#include <cstdio>

#include "engine/app.h"
#include "engine/display/shapes.h"
#include "engine/platform/files.h"
#include "engine/platform/net.h"
#include "rules/functions.h"
#include "rules/personOwnership.h"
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
#include "ui/spinner.h"

namespace hangman {

void LetterboxBands::recolor(int topR, int topG, int topB, int downR, int downG, int downB) {
    if (bgSplashTop) bgSplashTop->setFillColor(engine::Color::rgb255(topR, topG, topB));
    if (bgSplashDown) bgSplashDown->setFillColor(engine::Color::rgb255(downR, downG, downB));
}

// The initialiser of categories_ runs here too and calls resourceReader(). It relies on app_,
// content_ and data_ being declared before categories_, so keep that member order.
Game::Game(engine::App& app, Platform platform, std::uint32_t seed)
    : app_(app), platform_(platform), rng_(seed) {}

// Defined here, where the service headers are included: the unique_ptr members need complete types
// to delete, and game.h only forward-declares them.
Game::~Game() = default;

void Game::setAccessibility(const AccessibilityOptions& options) {
    // keepFileAside is sticky: once true it stays true, so kept true and incoming false still
    // gives true. It has to be worked out before the assignment below overwrites the kept value.
    const bool keep = options.keepFileAside || accessibility_->keepFileAside;
    *accessibility_ = options;
    accessibility_->keepFileAside = keep;
    accessibility_->save(app_.files());
    applyAccessibility();
}

void Game::applyAccessibility() {
    app_.setReducedMotion(accessibility_->reducedMotion);
    app_.setHighContrast(accessibility_->highContrast);
    app_.speech().setEnabled(accessibility_->speak);
}

// --- Save state -----------------------------------------------------------------------

bool Game::SaveGameData() {
    const std::string text = saveText(data_);
    const bool ok = app_.files().writeAtomic(engine::Folder::Documents, kSaveFile, text);
    if (!ok) std::fprintf(stderr, "save: cannot write %s\n", kSaveFile);
    app_.trace().write("save", {{"ok", ok}});
    // The progress on the player's own words is booked at the same moments, in its files.
    if (myWords_) myWords_->saveProgress();
    // Speaks for GameData.json alone. The own words' progress is saved even when that write
    // failed, and skipped while myWords_ is still null.
    return ok;
}

void Game::LoadGameData() {
    const auto stored = app_.files().readJson(engine::Folder::Documents, kSaveFile);
    if (!stored || !stored->is_object()) {
        // A missing file is the normal first run and stays silent; only a file that is there but
        // unreadable, or whose JSON is not an object (an array, say), is reported.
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
    // Prints the file as it lies on disk; data_ is neither read nor changed, so the two may
    // differ.
    if (KEY_DEBUG_GERAL) {
        const auto text = app_.files().readText(engine::Folder::Documents, kSaveFile);
        std::printf("%s\n", text ? text->c_str() : "");
    }
}

// Only the file goes. After removing kSaveFile the record is still in data_, and the next
// SaveGameData() writes the file again.
void Game::RemoveGameData(const std::string& fileName) {
    std::string reason;
    if (app_.files().remove(engine::Folder::Documents, fileName, &reason))
        debugMessage("SAVE STATE", "GAME DATA REMOVED");
    else
        debugMessage("SAVE STATE", "GAME DATA NOT EXIST [" + reason + "]");
}

// --- Content --------------------------------------------------------------------------

TextReader Game::resourceReader() {
    // Captures this, so the reader must not outlive the Game. Game cannot be copied, which keeps
    // the captured address right.
    return [this](const std::string& path) {
        return app_.files().readText(engine::Folder::Resources, path);
    };
}

nlohmann::json Game::LoadJson(const std::string& path) {
    // The qualifier is needed: a bare LoadJson would find this member, which hides the free
    // function of the same name.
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

// Reads the file again on each call; without a readable one the result is a default SpecialKeys,
// not an error.
SpecialKeys Game::loadSpecialKeys() {
    const auto stored = app_.files().readJson(engine::Folder::Documents, kSpecialKeysFile);
    return stored ? SpecialKeys::fromJson(*stored) : SpecialKeys{};
}

// --- Lives ----------------------------------------------------------------------------

std::int64_t Game::nowSeconds() const {
    // Wall time, not the frame clock: the recovery time sits in the save record and has to stay
    // comparable in a later run.
    return app_.clock().wallSeconds();
}

LifeCheck Game::checkNewLife() {
    return CheckNewLife(data_.timerRecover, data_.life, data_.maxLife, data_.maxTimerRecover,
                        nowSeconds());
}

// --- Characters -----------------------------------------------------------------------

void Game::buyPerson(int character) {
    markPersonBought(data_.customPerson, character);
    // The result is dropped: if the write fails, the purchase still holds in memory and goes out
    // with the next save that succeeds.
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
    // Cancelled tweens never call their onComplete, so nothing that must still happen may hang on
    // one across this call. Whatever the next screen needs has to be armed after it.
    app_.tweens().cancelAll();
}

bool Game::online() {
    return app_.net().isOnline();
}

void Game::debugMessage(const std::string& title, const std::string& message) const {
    hangman::debugMessage(KEY_DEBUG_GERAL, title, message);
}

void Game::usedMemory(const std::string& scene, const std::string& tag) const {
    // memoryKb() is an argument, so it is read on each call even while KEY_DEBUG_GERAL is false.
    hangman::usedMemory(KEY_DEBUG_GERAL, scene, tag, engine::Device::memoryKb());
}

}  // namespace hangman
