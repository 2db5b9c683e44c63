/*
 * Checks that the recording analytics keeps its reports in memory and also writes them to the
 * trace, in the order they were made.
 */
#include "engine/platform/analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/automation/trace.h"

namespace fs = std::filesystem;

namespace {

TEST(Analytics, ReportsBecomeTraceLinesAndAreKept) {
    const fs::path path =
        fs::temp_directory_path() / ("analytics-" + std::to_string(::getpid()) + ".jsonl");
    {
        // The inner block destroys the trace before the file is read and removed below.
        engine::Trace trace;
        ASSERT_TRUE(trace.open(path.string()));
        engine::RecordingAnalytics analytics(trace);
        analytics.init("UA-TEST", "Game", "1.0", false);
        EXPECT_EQ(analytics.trackingId(), "UA-TEST");
        analytics.screenView("gameTitle");
        analytics.event("gameTitle", "Click", "BTCategory");
        analytics.event("START GAME", "", "");
        EXPECT_EQ(analytics.screens(), std::vector<std::string>{"gameTitle"});
        EXPECT_EQ(analytics.events(),
                  (std::vector<engine::AnalyticsEvent>{{"gameTitle", "Click", "BTCategory"},
                                                       {"START GAME", "", ""}}));
    }
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    fs::remove(path);
    // One screen view and two events make three lines; init() adds none.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["type"], "screen");
    EXPECT_EQ(lines[0]["name"], "gameTitle");
    EXPECT_EQ(lines[1]["type"], "event");
    EXPECT_EQ(lines[1]["category"], "gameTitle");
    EXPECT_EQ(lines[1]["action"], "Click");
    EXPECT_EQ(lines[1]["label"], "BTCategory");
    // An empty label must still be written, since a missing key would read as null and not equal
    // the empty string.
    EXPECT_EQ(lines[2]["label"], "");
}

}  // namespace
