#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "state/content.h"

namespace hangman {

struct Statistic {
    int acertos = 0;  // matches won in the category
    int erros = 0;    // matches lost
};

struct Level {
    int id = 0;       // the player's level in this language
    int count = 0;    // wins since the last level-up
    int destino = 5;  // wins needed to leave the current level
};

// Progress of one language; every list has one entry per category of its index.
struct LanguageRecord {
    std::vector<bool> block;  // true: locked
    std::vector<int> maxWords;
    std::vector<int> textTrofeu;
    std::vector<Statistic> statistic;
    std::vector<std::vector<int>> check;  // solved marks: 0 unsolved, anything else solved
    Level level;
};

struct PersonTable {
    int id = 1;
    std::vector<std::string> folder;
    std::vector<std::string> name;
};

struct ZarnBannerState {
    std::vector<int> exhibition{2, 3, 4, 7, 10};
    int count = 0;
    int exhibitionCount = 1;
    std::string scene;
};

// The one save-state record. Field names are the keys of GameData.json.
struct GameData {
    // Settings and first-run flags
    std::string version;
    nlohmann::json music = 200;  // on unless false; 200 means never switched
    nlohmann::json sound = 200;
    bool hasNotification = false;
    bool notificationIsActive = true;
    bool privacyPolicy = false;
    std::string language = "BR";
    std::string languageSelected;

    // Rebuilt at every start
    std::vector<std::string> sigla = languageCodes();
    std::map<std::string, nlohmann::json> translate;
    PersonTable person;

    std::map<std::string, LanguageRecord> linguagem;

    // Current selection
    std::string selected;
    double selectX = 0;
    int idCategory = 0;

    // Economy and lives
    int money = 200;
    int cadeado = 2;
    int oneWord = 10;
    int allWord = 2;
    int timer = 1;
    double PayMoney = 0;
    double PayPoints = 0;
    int life = 5;
    int maxLife = 5;
    std::int64_t timerRecover = 0;
    int maxTimerRecover = 12;
    int sequenceWin = 0;
    int maxSequenceWin = 10;

    // Rating prompt
    bool gameRated = false;
    bool ratedGame = false;
    int countRating = 0;
    int maxCountRating = 5;
    std::string linkToRating;

    // Ad schedule
    int gameExibitionBannerShow = 0;
    int gameExibitionBannerCounter = 0;
    ZarnBannerState zarnBanner;

    // Carried from file to file
    std::string cohortInstallDate;
    std::string cohortLastUsedDay;
    std::string cohortToday;
    std::string cohortStartPrizeDate;
    std::string cohortLastCheckedPrizeDay;
    std::string cohortLastDaySentGA;
    std::string cohortWinPrize;
    std::string cohortWeek = "0000000";
    std::optional<nlohmann::json> screenTimeEnable;

    // Mini game
    double kmPercorrido = 0;
    double kmPercorridoAnterior = 0;
    double kmPercorridoUltimoJogo = 0;
    double lastCheckPoint = 0;

    // Characters
    std::string customPerson = "211111";

    LanguageRecord& current() { return linguagem[language]; }
    const nlohmann::json& texts(const std::string& section) const;
    std::string text(const std::string& section, const std::string& key) const;
    std::string text(const std::string& section, const std::string& key,
                     const std::string& number) const;
};

// A stored switch is on unless it is the boolean false.
inline bool switchOn(const nlohmann::json& value) {
    return !(value.is_boolean() && !value.get<bool>());
}

// A solved mark read from a file: the number 0 is unsolved, any other value solved.
int markFromJson(const nlohmann::json& value);

// The default record for the loaded content (steps before the merge).
GameData makeDefaultGameData(const Content& content);

nlohmann::json toJson(const GameData& data);

// toJson(data).dump(), written without building the per-language lists as JSON values first:
// the save of a large content spends its time there.
std::string saveText(const GameData& data);

// Replaces every field present in `stored` (no merge rules); used when reloading the file.
void assignFromJson(GameData& data, const nlohmann::json& stored);

// Whether the merge against these word counts would drop a solved mark: a stored category
// with a solved word past its count. Counts from a summary are checked against the lists then.
bool mergeDropsMarks(const nlohmann::json& stored, const Content& content);

// Field-by-field merge of a stored record into a default one. Fields of the wrong type count
// as absent; lists follow the current content index.
void CheckSaveStateIntegrity(GameData& data, const nlohmann::json& stored, const Content& content);

}  // namespace hangman
