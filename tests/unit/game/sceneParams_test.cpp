/*
 * Checks the small structs that scenes pass to each other as JSON. Each is written with toJson and
 * compared as exact text, then read back with fromJson, first from its own output and then from
 * absent, wrongly typed or out-of-range values. Reading has to give usable defaults in those cases
 * instead of failing.
 */
#include "scenes/sceneParams.h"

#include <gtest/gtest.h>

#include <limits>

using namespace hangman;
using nlohmann::json;

// The trace shows these objects, so their JSON must stay what it always was.
TEST(SceneParams, WriteTheObjectsTheTraceShows) {
    const MatchOutcome won{true, 2, "CASA", 3, 7, 41};
    // dump() writes object keys in alphabetical order, so this text does not follow the order of
    // the initialiser above.
    EXPECT_EQ(won.toJson().dump(),
              R"({"erro":2,"idCategory":3,"idSelect":7,"timer":41,"win":true,"word":"CASA"})");
    EXPECT_EQ(PlayParams{true}.toJson().dump(), R"({"duel":true})");
    EXPECT_EQ(PlayParams{}.toJson().dump(), "{}");
    EXPECT_EQ(TwoPlayersStage::lobby().toJson().dump(), R"({"stage":"lobby"})");
    EXPECT_EQ(TwoPlayersStage::result(false, 6).toJson().dump(),
              R"({"erro":6,"stage":"result","win":false})");
    EXPECT_EQ(TwoPlayersWordParams{1}.toJson().dump(), R"({"name":1})");
    EXPECT_EQ(TwoPlayersWordParams{}.toJson().dump(), "{}");
    EXPECT_EQ(ShopPersonParams{sceneId::gameSettings}.toJson().dump(),
              R"({"returnScreen":"gameSettings"})");
}

TEST(SceneParams, ReadBackWhatTheyWrite) {
    const MatchOutcome sent{true, 1, "LUA", 2, 9, 33};
    // The 5 is the category to use when the object has none, so it gives way to the 2 that was
    // sent.
    const MatchOutcome got = MatchOutcome::fromJson(sent.toJson(), 5);
    EXPECT_TRUE(got.win);
    EXPECT_EQ(got.erro, 1);
    EXPECT_EQ(got.idCategory, 2);
    EXPECT_EQ(got.idSelect, 9);
    EXPECT_EQ(got.timer, 33);
    const TwoPlayersStage stage =
        TwoPlayersStage::fromJson(TwoPlayersStage::result(true, 0).toJson());
    EXPECT_EQ(stage.stage, "result");
    EXPECT_TRUE(stage.win);
    EXPECT_EQ(TwoPlayersWordParams::fromJson(TwoPlayersWordParams{0}.toJson()).name, 0);
    EXPECT_EQ(ShopPersonParams::fromJson(ShopPersonParams{sceneId::gameShop}.toJson()).returnScreen,
              sceneId::gameShop);
}

// A screen opened with no params (--start-scene) or odd ones gets the defaults.
TEST(SceneParams, MissingOrOddValuesReadAsDefaults) {
    // Covers wrong types, values out of range and a number that is not finite. The infinity
    // matters because converting it to int is undefined behaviour in C++.
    const json odd = {{"win", "yes"},     {"erro", 40},
                      {"idCategory", -3}, {"timer", std::numeric_limits<double>::infinity()},
                      {"name", 7},        {"returnScreen", 3}};
    const MatchOutcome none = MatchOutcome::fromJson(json::object(), 4);
    EXPECT_FALSE(none.win);
    EXPECT_EQ(none.erro, 6);  // a lost match
    EXPECT_EQ(none.idCategory, 4);
    const MatchOutcome bad = MatchOutcome::fromJson(odd, 4);
    EXPECT_FALSE(bad.win);
    EXPECT_EQ(bad.erro, 6);
    // A category that is present but negative becomes 0; the fallback 4 serves the absent key, as
    // in the case before.
    EXPECT_EQ(bad.idCategory, 0);
    EXPECT_EQ(bad.timer, 0);
    EXPECT_EQ(MatchOutcome::fromJson(json(nullptr), 2).idCategory, 2);
    EXPECT_FALSE(PlayParams::fromJson(json(nullptr)).duel);
    EXPECT_EQ(TwoPlayersStage::fromJson(json::array()).stage, "");
    EXPECT_EQ(TwoPlayersWordParams::fromJson(json::object()).name, -1);
    EXPECT_EQ(TwoPlayersWordParams::fromJson(odd).name, 0);  // anything but 1 is the first
    EXPECT_EQ(ShopPersonParams::fromJson(odd).returnScreen, sceneId::gameShop);
}
