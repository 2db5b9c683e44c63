/*
 * Holds the tracking prompts to their timing: request() just queues a callback, and a later poll()
 * hands it the answer once. An answer therefore does not arrive while the caller is still inside
 * request().
 */
#include "engine/platform/tracking.h"

#include <gtest/gtest.h>

namespace {

TEST(Tracking, DesktopAnswersUnavailableOnALaterPoll) {
    engine::DesktopTrackingPrompt prompt;
    EXPECT_EQ(prompt.status(), "unavailable");
    std::vector<std::string> answers;
    prompt.request([&](const std::string& status) { answers.push_back(status); });
    EXPECT_TRUE(answers.empty());
    prompt.poll();
    EXPECT_EQ(answers, std::vector<std::string>{"unavailable"});
    prompt.poll();
    EXPECT_EQ(answers.size(), 1u);
}

TEST(Tracking, TheDialogIsAnsweredOnce) {
    engine::RecordingTrackingPrompt prompt("notDetermined", "denied");
    std::vector<std::string> answers;
    auto ask = [&] { prompt.request([&](const std::string& s) { answers.push_back(s); }); };
    ask();
    ask();
    EXPECT_EQ(prompt.status(), "notDetermined");
    prompt.poll();
    EXPECT_EQ(prompt.status(), "denied");
    // A request from inside an answer waits for the next poll.
    prompt.request([&](const std::string& s) {
        answers.push_back(s);
        ask();
    });
    prompt.poll();
    prompt.poll();
    // Two answers come from the first poll, one from the second and the fourth from the third,
    // because the nested ask() ran during the second.
    EXPECT_EQ(answers, (std::vector<std::string>{"denied", "denied", "denied", "denied"}));
    EXPECT_EQ(prompt.requestCount(), 4);
}

}  // namespace
