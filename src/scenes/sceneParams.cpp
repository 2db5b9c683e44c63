/*
 * Converts the parameters passed between screens to JSON and back. The writers leave out what the
 * reader would assume anyway, so a category match or a secret word travels as an empty object. The
 * three helpers read MatchOutcome's fields and replace values of the wrong type with a fallback.
 */
#include "scenes/sceneParams.h"

#include <algorithm>
#include <cmath>

namespace hangman {

namespace {

// Only a real JSON boolean counts; 1 or "true" gives the fallback.
bool boolParam(const nlohmann::json& p, const char* key, bool fallback) {
    auto it = p.is_object() ? p.find(key) : p.end();
    return p.is_object() && it != p.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

double numberParam(const nlohmann::json& p, const char* key, double fallback) {
    if (!p.is_object()) return fallback;
    auto it = p.find(key);
    if (it == p.end() || !it->is_number()) return fallback;
    const double v = it->get<double>();
    // NaN and infinity are turned away here because intParam() casts the result to int.
    return std::isfinite(v) ? v : fallback;
}

// Clamped while still a double, as casting a value outside int's range is undefined. The cast
// drops fractions: within 0 to 6, 9 becomes 6 and 3.7 becomes 3.
int intParam(const nlohmann::json& p, const char* key, int fallback, int low, int high) {
    const double v = numberParam(p, key, fallback);
    return static_cast<int>(std::clamp(v, static_cast<double>(low), static_cast<double>(high)));
}

}  // namespace

nlohmann::json MatchOutcome::toJson() const {
    return {{"win", win},           {"erro", erro},  {"word", word}, {"idCategory", idCategory},
            {"idSelect", idSelect}, {"timer", timer}};
}

MatchOutcome MatchOutcome::fromJson(const nlohmann::json& params, int currentCategory) {
    MatchOutcome o;
    o.win = boolParam(params, "win", false);
    // Needs o.win to be read first: without a count, a win is taken as 0 wrong letters and a loss
    // as 6.
    o.erro = intParam(params, "erro", o.win ? 0 : 6, 0, 6);
    o.idCategory = intParam(params, "idCategory", currentCategory, 0, 1 << 20);
    o.idSelect = intParam(params, "idSelect", 0, 0, 1 << 20);
    o.timer = intParam(params, "timer", 0, 0, 1000000);
    return o;
}

nlohmann::json PlayParams::toJson() const {
    return duel ? nlohmann::json{{"duel", true}} : nlohmann::json::object();
}

PlayParams PlayParams::fromJson(const nlohmann::json& params) {
    return {params.is_object() && params.value("duel", false)};
}

nlohmann::json TwoPlayersStage::toJson() const {
    if (stage == "result") return {{"stage", stage}, {"win", win}, {"erro", erro}};
    return {{"stage", stage}};
}

TwoPlayersStage TwoPlayersStage::fromJson(const nlohmann::json& params) {
    TwoPlayersStage s;
    s.stage = params.is_object() ? params.value("stage", std::string()) : std::string();
    if (s.stage == "result") s.win = params.value("win", false);
    return s;
}

nlohmann::json TwoPlayersWordParams::toJson() const {
    return name >= 0 ? nlohmann::json{{"name", name}} : nlohmann::json::object();
}

TwoPlayersWordParams TwoPlayersWordParams::fromJson(const nlohmann::json& params) {
    TwoPlayersWordParams p;
    // Any integer other than 1 means player 0, so 5 gives 0; a missing or non-integer name keeps
    // -1, the secret word.
    if (params.is_object() && params.contains("name") && params["name"].is_number_integer())
        p.name = params["name"].get<int>() == 1 ? 1 : 0;
    return p;
}

nlohmann::json ShopPersonParams::toJson() const {
    return {{"returnScreen", returnScreen}};
}

ShopPersonParams ShopPersonParams::fromJson(const nlohmann::json& params) {
    ShopPersonParams p;
    if (params.contains("returnScreen") && params["returnScreen"].is_string())
        p.returnScreen = params["returnScreen"].get<std::string>();
    return p;
}

}  // namespace hangman
