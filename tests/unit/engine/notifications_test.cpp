/*
 * Schedules, cancels and delivers notifications and checks what each kind keeps and what it writes
 * to the trace. The recording kind holds a pending list and passes arrivals to a listener, while
 * the traced kind is checked for its trace lines alone. The fixture opens a real trace file and
 * reads it back as one JSON value a line.
 */
#include "engine/platform/notifications.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/automation/trace.h"

namespace fs = std::filesystem;

namespace {

class NotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's file.
        path_ =
            fs::temp_directory_path() / ("notifications-" + std::to_string(::getpid()) + ".jsonl");
        ASSERT_TRUE(trace_.open(path_.string()));
    }
    void TearDown() override { fs::remove(path_); }

    // Reads the file while trace_ still has it open, so this relies on each entry being written
    // out as soon as it is traced.
    std::vector<nlohmann::json> lines() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(path_);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }

    fs::path path_;
    engine::Trace trace_;
};

TEST(IsoUtc, FormatsUtcSeconds) {
    EXPECT_EQ(engine::isoUtcSeconds(0), "1970-01-01T00:00:00Z");
    EXPECT_EQ(engine::isoUtcSeconds(1797973200), "2026-12-22T21:00:00Z");
    // 2000 is divisible by 400 and so has a 29 February, although most century years do not.
    EXPECT_EQ(engine::isoUtcSeconds(951782400), "2000-02-29T00:00:00Z");
}

TEST_F(NotificationsTest, PlanningIsTracedAndRecorded) {
    engine::RecordingNotifications notifications(trace_);
    notifications.schedule({"Your lives are full",
                            "data/audio/sounds/notification.mp3",
                            {{"action", "restoreLifes"}},
                            1797973200});
    // 86400 seconds later is the same time on the next day, which the second traced date shows.
    notifications.schedule(
        {"Coins!", "n.mp3", {{"action", "getCoins"}, {"value", 500}}, 1797973200 + 86400});
    ASSERT_EQ(notifications.pending().size(), 2u);
    EXPECT_EQ(notifications.pending()[1].payload["value"], 500);
    notifications.cancelAll();
    EXPECT_TRUE(notifications.pending().empty());
    // Counts the calls, not the notifications dropped: two were pending.
    EXPECT_EQ(notifications.cancelCount(), 1);

    const auto traced = lines();
    // Two plans and one cancellation, in the order they were made.
    ASSERT_EQ(traced.size(), 3u);
    EXPECT_EQ(traced[0]["type"], "notification");
    EXPECT_EQ(traced[0]["text"], "Your lives are full");
    EXPECT_EQ(traced[0]["payload"], nlohmann::json({{"action", "restoreLifes"}}));
    EXPECT_EQ(traced[0]["fireAt"], "2026-12-22T21:00:00Z");
    EXPECT_EQ(traced[1]["fireAt"], "2026-12-23T21:00:00Z");
    EXPECT_EQ(traced[2]["type"], "notificationsCancelled");
}

TEST_F(NotificationsTest, DesktopOnlyTracesAndArrivalsReachTheListener) {
    engine::TracedNotifications desktop(trace_);
    desktop.schedule({"t", "s.mp3", nlohmann::json::object(), 0});
    desktop.cancelAll();
    EXPECT_EQ(lines().size(), 2u);

    engine::RecordingNotifications recording(trace_);
    nlohmann::json heard;
    // Nobody is listening yet, so this only has to return without harm.
    recording.deliver({{"action", "ignored before a listener"}});
    recording.setListener([&](const nlohmann::json& payload) { heard = payload; });
    recording.deliver({{"action", "2words"}, {"value", 2}});
    EXPECT_EQ(heard["action"], "2words");
}

}  // namespace
