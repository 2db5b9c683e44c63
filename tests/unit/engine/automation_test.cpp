/*
 * Checks how command-line arguments become options or an exit status, how script text becomes
 * commands, how a runner plays these frame by frame, and how capture files are named. Script tests
 * work in two stages: parseScript yields commands or an error that names a line, and ScriptRunner
 * then passes the commands to a ScriptHost as step is called. The hosts here record what they
 * receive together with a frame number that the test loop advances, so the checks are about which
 * step each action falls in. Tests that need real folders use fixed names under the system's
 * temporary directory and clear them before and after.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/automation/options.h"
#include "engine/automation/screenshot.h"
#include "engine/automation/script.h"

namespace {

// The list is taken by value so that a program name can go in front as argv[0]; parse({}) thus
// passes an argument count of 1. No null pointer follows the last argument, so the parser has to
// go by the count.
engine::OptionsResult parse(std::vector<const char*> args) {
    args.insert(args.begin(), "game");
    return engine::parseOptions(static_cast<int>(args.size()), args.data());
}

TEST(Options, EveryOptionLandsInItsField) {
    const auto r = parse({"--headless",
                          "--frames",
                          "30",
                          "--script",
                          "s.txt",
                          "--trace",
                          "t.jsonl",
                          "--documents",
                          "d",
                          "--temp",
                          "t",
                          "--resources",
                          "r",
                          "--seed",
                          "7",
                          "--clock",
                          "1700000000",
                          "--platform",
                          "ios",
                          "--offline",
                          "--server",
                          "http://x",
                          "--start-scene",
                          "gameTitle",
                          "--launch-notification",
                          "{\"action\":\"nothing\"}",
                          "--ads",
                          "empty",
                          "--dev"});
    // An exit status of -1 means that the run should go on. Anything else ends the test here, as
    // the fields below would then mean little.
    ASSERT_EQ(r.exitStatus, -1) << r.message;
    const engine::AppOptions& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(o.scriptPath, "s.txt");
    EXPECT_EQ(o.tracePath, "t.jsonl");
    EXPECT_EQ(o.documentsDir, "d");
    EXPECT_EQ(o.tempDir, "t");
    EXPECT_EQ(o.resourcesDir, "r");
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.clockEpoch, 1700000000);
    EXPECT_EQ(o.platform, "ios");
    EXPECT_EQ(o.online, false);
    EXPECT_EQ(o.serverUrl, "http://x");
    EXPECT_EQ(o.startScene, "gameTitle");
    EXPECT_EQ(o.launchNotification, "{\"action\":\"nothing\"}");
    EXPECT_EQ(o.ads, "empty");
    EXPECT_TRUE(o.dev);
    EXPECT_TRUE(o.virtualClock());
}

TEST(Options, EqualsFormMeansTheSame) {
    const auto r =
        parse({"--frames=30", "--documents=d=1", "--platform=ios", "--server=http://x?a=b",
               "--window", "--seed=7", "--launch-notification={\"a\":1}"});
    ASSERT_EQ(r.exitStatus, -1) << r.message;
    EXPECT_EQ(r.options.frames, 30);
    EXPECT_EQ(r.options.documentsDir, "d=1") << "only the first = splits";
    EXPECT_EQ(r.options.platform, "ios");
    EXPECT_EQ(r.options.serverUrl, "http://x?a=b");
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.launchNotification, "{\"a\":1}");
    EXPECT_EQ(r.options.fullscreen, false);
    EXPECT_EQ(parse({"--fullscreen"}).options.fullscreen, true);
    // With neither flag the setting stays empty, so "not asked for" can be told apart from an
    // explicit --window, which gives false.
    EXPECT_FALSE(parse({}).options.fullscreen.has_value());
    EXPECT_EQ(parse({"--window", "--fullscreen"}).options.fullscreen, true) << "the last one wins";
}

TEST(Options, DefaultsAndVirtualClockRule) {
    const auto plain = parse({});
    EXPECT_EQ(plain.exitStatus, -1);
    EXPECT_EQ(plain.options.platform, "desktop");
    EXPECT_FALSE(plain.options.virtualClock()) << "a player's run keeps real time";
    // A script or a fixed clock is enough on its own to switch to virtual time.
    EXPECT_TRUE(parse({"--script", "x"}).options.virtualClock());
    EXPECT_TRUE(parse({"--clock", "5"}).options.virtualClock());
}

TEST(Options, BadInputExitsWithStatusTwoAndHelpWithZero) {
    // The list mixes unknown options, missing or empty values, values of the wrong form or outside
    // the accepted set, and a value given to a plain flag. Both the spaced and the = form appear,
    // since each has its own way to lack a value.
    const std::vector<std::vector<const char*>> bad = {
        {"--what"},        {"--frames"},          {"--frames", "x"},  {"--frames", "-1"},
        {"--seed", "1.5"}, {"--platform", "web"}, {"--ads", "maybe"}, {"--clock", ""},
        {"--script"},      {"--trace", ""},       {"--frames="},      {"--script="},
        {"--headless=1"},  {"--what=1"},          {"--frames=x"},     {"--ads=maybe"},
    };
    for (const auto& args : bad) {
        const auto r = parse(args);
        EXPECT_EQ(r.exitStatus, 2) << args[0];
        ASSERT_FALSE(r.message.empty());
        EXPECT_EQ(r.message.back(), '\n') << "an error line ends with a newline: " << r.message;
        EXPECT_EQ(r.message.find('\n'), r.message.size() - 1) << "one line: " << r.message;
    }
    EXPECT_NE(parse({"--headless=1"}).message.find("takes no value"), std::string::npos);
    // Help takes over even after other valid options, and its text goes out through the same
    // message field as an error.
    const auto help = parse({"--frames", "3", "--help"});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_NE(help.message.find("--launch-notification"), std::string::npos);
    // Help and version both exit with 0, so this flag is what tells them apart.
    EXPECT_FALSE(help.version);

    const auto version = parse({"--headless", "--version"});
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_TRUE(version.version);
    // The help names the program by its file name, wherever it was started from.
    const char* argv[] = {"/opt/games/bin/game", "--help"};
    // Searching backwards from position 0 can match only at the very start, so this is a "begins
    // with" check.
    EXPECT_EQ(engine::parseOptions(2, argv).message.rfind("Usage: game [options]", 0), 0u);
}

TEST(Options, FoldersAreCreated) {
    const auto base = std::filesystem::temp_directory_path() / "engine_options_test";
    // An earlier run that stopped at a failed assertion may have left the folder behind, and then
    // the checks below would prove nothing.
    std::filesystem::remove_all(base);
    engine::AppOptions o;
    // The documents path is itself a folder and is created with its missing parents. The trace
    // path names a file, so only the folder around it is expected.
    o.documentsDir = (base / "docs/deep").string();
    o.tracePath = (base / "traces/run.jsonl").string();
    std::string error;
    ASSERT_TRUE(engine::createOptionFolders(o, error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(base / "docs/deep"));
    EXPECT_TRUE(std::filesystem::is_directory(base / "traces"));
    std::filesystem::remove_all(base);
}

TEST(Script, ParsesEveryCommand) {
    // The text uses each command once and adds a comment, a blank line and one line that ends in
    // \r\n.
    const auto p = engine::parseScript(
        "# comment\n\nwait 3\ntap 10 20\npress 1 2\nmove 3.5 4\nrelease 5 6\n"
        "drag 0 0 100 50 5\nkey back\nkeydown a\nkeyup z\nanswer 2\nad completed\nshot "
        "out/a.png\r\nlayout\n");
    ASSERT_TRUE(p.ok()) << p.error;
    ASSERT_EQ(p.commands.size(), 13u);
    using K = engine::ScriptCommand::Kind;
    EXPECT_EQ(p.commands[0].kind, K::Wait);
    EXPECT_EQ(p.commands[0].line, 3);
    EXPECT_FLOAT_EQ(p.commands[3].x1, 3.5f);
    // count serves several commands: the number of frames for a drag, and the chosen button for an
    // answer further down.
    EXPECT_EQ(p.commands[5].count, 5);
    EXPECT_FLOAT_EQ(p.commands[5].y2, 50);
    EXPECT_EQ(p.commands[6].text, "back");
    EXPECT_EQ(p.commands[9].count, 2);
    // The carriage return before the newline must not end up in the file name.
    EXPECT_EQ(p.commands[11].text, "out/a.png");
    EXPECT_EQ(p.commands[12].kind, K::Layout);
}

TEST(Script, ErrorsNameTheLine) {
    // Covers unknown commands, missing and surplus arguments, numbers out of range, unknown key
    // and ad words, and letters where a number belongs. Where good lines come first, the error
    // must still name the bad one.
    const std::pair<const char*, const char*> cases[] = {
        {"wait 1\njump 3\n", "line 2"},
        {"tap 1\n", "line 1"},
        {"wait\n", "line 1"},
        {"wait -2\n", "line 1"},
        {"\n\nkey escape\n", "line 3"},
        {"key F11\n", "line 1"},
        {"drag 1 2 3 4 0\n", "line 1"},
        {"answer 0\n", "line 1"},
        {"ad clicked\n", "line 1"},
        {"shot\n", "line 1"},
        {"layout now\n", "line 1"},
        {"tap 1 2 3\n", "line 1"},
        {"wait 1\nwait 1\nmove a b\n", "line 3"},
    };
    for (const auto& [text, line] : cases) {
        const auto p = engine::parseScript(text);
        EXPECT_FALSE(p.ok()) << text;
        EXPECT_NE(p.error.find(line), std::string::npos) << p.error;
        EXPECT_TRUE(p.commands.empty()) << "nothing runs from a bad script";
    }
}

// Writes "frame: action" lines.
class LogHost : public engine::ScriptHost {
public:
    // Set by the test's loop before each step; the host itself only reads it.
    int frame = 0;
    std::vector<std::string> log;
    void add(const std::string& s) { log.push_back(std::to_string(frame) + ": " + s); }
    void scriptPress(float x, float y) override { add("press " + xy(x, y)); }
    void scriptMove(float x, float y) override { add("move " + xy(x, y)); }
    void scriptRelease(float x, float y) override { add("release " + xy(x, y)); }
    void scriptKeyDown(const std::string& n) override { add("down " + n); }
    void scriptKeyUp(const std::string& n) override { add("up " + n); }
    void scriptAnswer(int b) override { add("answer " + std::to_string(b)); }
    void scriptAd(const std::string& e) override { add("ad " + e); }
    void scriptShot(const std::string& f) override { add("shot " + f); }
    void scriptLayout() override { add("layout"); }

private:
    // The casts cut off fractions, which suits the whole-number positions used here: 10.0 becomes
    // "10", but 9.99 would become "9".
    static std::string xy(float x, float y) {
        return std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y));
    }
};

TEST(ScriptRunner, CommandsFallOnTheirFrames) {
    const auto p = engine::parseScript(
        "tap 1 1\nwait 2\nkey a\ndrag 0 0 30 0 3\nshot x.png\nanswer 1\nwait 0\nad skipped\n");
    ASSERT_TRUE(p.ok());
    engine::ScriptRunner runner(p.commands);
    LogHost host;
    // The limit of 12 keeps a runner that never finishes from hanging the test; this script needs
    // 9 steps, frames 0 to 8.
    for (host.frame = 0; host.frame < 12 && !runner.finished(); ++host.frame) runner.step(host);
    // The tap is released one frame after its press, and the wait of 2 counts from there, so the
    // key goes down in frame 3. The drag is pressed in the frame of the key's release, moves a
    // third of the way in each of three frames and lets go in frame 8. Commands that take no time,
    // including wait 0, then all run in that same frame.
    const std::vector<std::string> expected = {"0: press 1,1",  "1: release 1,1", "3: down a",
                                               "4: up a",       "4: press 0,0",   "5: move 10,0",
                                               "6: move 20,0",  "7: move 30,0",   "8: release 30,0",
                                               "8: shot x.png", "8: answer 1",    "8: ad skipped"};
    EXPECT_EQ(host.log, expected);
    EXPECT_TRUE(runner.finished());
}

TEST(Script, CountsPastTheLimitsAreErrorsOfTheirLine) {
    // 2^62 drag moves once aborted the run; 10^6 slowed every frame.
    const std::pair<const char*, const char*> cases[] = {
        {"wait 1\ndrag 0 0 9 9 4611686018427387904\n", "line 2"},
        {"drag 0 0 9 9 1000000\n", "line 1"},
        {"drag 0 0 9 9 99999999999999999999\n", "line 1"},
        {"answer 4294967297\n", "line 1"},
    };
    // 4611686018427387904 still fits in 64 bits, while the 20-digit count does not, so both a
    // limit and an overflow check are needed. 4294967297 is 2^32 + 1: cut to 32 bits it would pass
    // as a valid answer 1.
    for (const auto& [text, line] : cases) {
        const auto p = engine::parseScript(text);
        EXPECT_FALSE(p.ok()) << text;
        EXPECT_NE(p.error.find(line), std::string::npos) << p.error;
    }
    // The limit itself is still allowed, and the last line needs no newline.
    EXPECT_TRUE(engine::parseScript("drag 0 0 9 9 " + std::to_string(engine::kMaxDragFrames)).ok());
}

// A drag of n frames is pressed in frame 0, moves once in each of frames 1 to n and is released in
// frame n + 1.
TEST(ScriptRunner, TheLongestDragMovesOnceAFrameWithoutQueueing) {
    const auto p = engine::parseScript("drag 0 0 100 0 " + std::to_string(engine::kMaxDragFrames) +
                                       "\ntap 5 5\n");
    ASSERT_TRUE(p.ok()) << p.error;
    // Keeps counters instead of a text log, which would grow by a line for each move of the
    // longest drag.
    struct CountingHost : engine::ScriptHost {
        // -1 stands for "not seen yet", since 0 is a real frame.
        std::int64_t frame = 0, moves = 0, lastMoveFrame = -1, releaseFrame = -1, pressFrame = -1;
        float lastX = 0;
        void scriptPress(float, float) override {
            // Only the first press counts, and likewise the first release below, because the tap
            // after the drag triggers both again.
            if (pressFrame < 0) pressFrame = frame;
        }
        void scriptMove(float x, float) override {
            ++moves;
            lastMoveFrame = frame;
            lastX = x;
        }
        void scriptRelease(float, float) override {
            if (releaseFrame < 0) releaseFrame = frame;
        }
        void scriptKeyDown(const std::string&) override {}
        void scriptKeyUp(const std::string&) override {}
        void scriptAnswer(int) override {}
        void scriptAd(const std::string&) override {}
        void scriptShot(const std::string&) override {}
        void scriptLayout() override {}
    } host;
    engine::ScriptRunner runner(p.commands);
    // The 10 spare frames cover the drag's release and the tap, and still end the loop if the
    // runner never finishes.
    for (; !runner.finished() && host.frame < engine::kMaxDragFrames + 10; ++host.frame)
        runner.step(host);
    EXPECT_EQ(host.pressFrame, 0);
    EXPECT_EQ(host.moves, engine::kMaxDragFrames);
    EXPECT_EQ(host.lastMoveFrame, engine::kMaxDragFrames);
    // The last move has to land on the end point itself, without rounding error from many small
    // steps adding up.
    EXPECT_FLOAT_EQ(host.lastX, 100);
    EXPECT_EQ(host.releaseFrame, engine::kMaxDragFrames + 1);
    EXPECT_TRUE(runner.finished()) << "the tap after it ran too";
}

TEST(Screenshot, FileNamesNeverOverwrite) {
    const auto dir = std::filesystem::temp_directory_path() / "engine_capture_test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string first = engine::captureFileName(dir.string(), "shot", 0);
    // The name alone reserves nothing, so the test creates an empty file to make it taken.
    std::FILE* f = std::fopen(first.c_str(), "w");
    std::fclose(f);
    // The arguments are the same as before, so only the existing file can cause a different name.
    const std::string second = engine::captureFileName(dir.string(), "shot", 0);
    EXPECT_NE(first, second);
    EXPECT_NE(second.find("-2.png"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
