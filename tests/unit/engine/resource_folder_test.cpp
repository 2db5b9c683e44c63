/*
 * Builds small install and source trees in a temporary folder and checks which one the search
 * picks for a given program path. The installed share folder comes first, then the folder named in
 * the marker file beside the program, and "." when neither holds a data folder. The program file
 * itself is never created; only its path matters.
 */
#include "engine/platform/resource_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace fs = std::filesystem;
using engine::findResourceFolder;

namespace {

class ResourceFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root_ / "prefix" / "bin");
        exe_ = root_ / "prefix" / "bin" / "game";
    }

    void makeInstalledData() { fs::create_directories(root_ / "prefix/share/game/data"); }
    void writeMarker(const std::string& text) {
        std::ofstream(root_ / "prefix/bin/game.source") << text;
    }
    std::string find() const { return findResourceFolder(exe_, "game", "game.source"); }

    testsupport::TempDir tmp_{"resource-folder"};
    // Needs tmp_, so it must stay declared after it.
    fs::path root_ = tmp_.path();
    fs::path exe_;
};

TEST_F(ResourceFolderTest, InstalledShareFolderBesideBinWins) {
    makeInstalledData();
    fs::create_directories(root_ / "src/data");
    writeMarker((root_ / "src").string() + "\n");
    EXPECT_EQ(find(), (root_ / "prefix/share/game").string());
}

TEST_F(ResourceFolderTest, BuildTreeMarkerNamesTheSourceTree) {
    fs::create_directories(root_ / "src/data");
    // The marker ends in a newline and the expected path does not, so the search has to strip it.
    writeMarker((root_ / "src").string() + "\n");
    EXPECT_EQ(find(), (root_ / "src").string());
}

TEST_F(ResourceFolderTest, FoldersWithoutDataAreSkipped) {
    // A share folder without data/ (a half-removed install) and a marker naming a moved tree.
    fs::create_directories(root_ / "prefix/share/game");
    writeMarker((root_ / "gone").string());
    EXPECT_EQ(find(), ".");
    // An empty program path gives the same fallback.
    EXPECT_EQ(findResourceFolder({}, "game", "game.source"), ".");
}

TEST(ExecutablePath, IsThisTestProgram) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "no /proc/self/exe in the browser build";
#endif
    EXPECT_EQ(engine::executablePath().filename(), "engine_tests");
}

}  // namespace
