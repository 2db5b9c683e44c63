/*
 * Checks which addresses the opener accepts and what becomes of an accepted one. The scheme table
 * needs no opener, because isAllowed is static; the fixture tests build one around a trace file in
 * a temporary folder. With the second constructor argument true, the evidence is a JSON line in
 * the trace. With false, it is a child process, seen through a file that a substitute program
 * writes, so the test has to wait for it.
 */
#include "engine/platform/url.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/automation/trace.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using engine::UrlOpener;

namespace {

std::vector<nlohmann::json> traceLines(const fs::path& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

class UrlTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(trace_.open((dir_ / "trace.jsonl").string())); }

    // The order of these members matters: dir_ is initialised from tmp_, and trace_ is destroyed
    // before the folder that holds its file.
    testsupport::TempDir tmp_{"url-test"};
    fs::path dir_ = tmp_.path();
    engine::Trace trace_;
};

TEST(UrlScheme, OnlyWebAndStoreAddressesPass) {
    struct Case {
        const char* address;
        bool allowed;
    };
    const Case cases[] = {
        {"https://example.com/app", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"market://details?id=com.example.game", true},
        {"itms-apps://itunes.apple.com/app/id123", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:a@b.c", false},
        {"ssh://host", false},
        {"-h", false},
        {"https:", false},
        {"", false},
        {"https://a.com/x y", false},
        {"https://a.com/\nrm", false},
        {"example.com", false},
    };
    for (const auto& c : cases) EXPECT_EQ(UrlOpener::isAllowed(c.address), c.allowed) << c.address;
    // The prefix is 14 characters, so this address has 5014 harmless ones and can be refused for
    // its length alone.
    EXPECT_FALSE(UrlOpener::isAllowed("https://a.com/" + std::string(5000, 'a')));
}

TEST_F(UrlTest, HeadlessTracesAcceptedAddressesAndStartsNothing) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "under node its temporary folder meets an earlier test's files (open)";
#endif
    UrlOpener opener(trace_, true);
    EXPECT_TRUE(opener.open("market://details?id=com.example"));
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    EXPECT_EQ(opener.runningChildren(), 0u);
    const auto lines = traceLines(dir_ / "trace.jsonl");
    // Two addresses were tried but one line is expected, so a refused address leaves no trace.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["type"], "url");
    EXPECT_EQ(lines[0]["address"], "market://details?id=com.example");
}

TEST_F(UrlTest, DesktopHandsTheAddressOverAsOneArgumentWithoutAShell) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser build opens a tab, not xdg-open";
#endif
    // A stand-in xdg-open first on the PATH records the arguments it received.
    const fs::path bin = dir_ / "bin";
    fs::create_directories(bin);
    const fs::path record = dir_ / "argv.txt";
    {
        std::ofstream script(bin / "xdg-open");
        // printf repeats its format for each argument, so a single argument gives "1|address|".
        // The stream puts quotes around the path, and the shell joins them to ".part". The final
        // mv makes the record appear complete, so the wait below cannot read half of it.
        script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > " << record << ".part && mv " << record
               << ".part " << record << "\n";
    }
    ::chmod((bin / "xdg-open").c_str(), 0755);
    const char* path = std::getenv("PATH");
    // Copied to a string because setenv may invalidate the pointer that getenv returned.
    const std::string oldPath = path ? path : "";
    ::setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);

    // A shell would cut this at the '&' and ';' and run the parts in $( ) and backticks, which
    // would leave a file named pwned.
    const std::string address = "https://example.com/?a=1&b=$(touch${IFS}pwned);`id`";
    UrlOpener opener(trace_, false);
    EXPECT_TRUE(opener.open(address));
    ::setenv("PATH", oldPath.c_str(), 1);

    // The child runs on its own, so the wait polls for at most 500 x 10 ms, about five seconds.
    for (int i = 0; i < 500 && !fs::exists(record); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(record);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "1|" + address + "|");
    EXPECT_FALSE(fs::exists("pwned"));
    // The finished child is reaped by a later call.
    for (int i = 0; i < 500 && opener.runningChildren() > 0; ++i) {
        opener.open("ftp://refused");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(opener.runningChildren(), 0u);
}

}  // namespace
