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
    fs::path root_ = tmp_.path();
    fs::path exe_;
};

TEST_F(ResourceFolderTest, InstalledShareFolderBesideBinWins) {
    makeInstalledData();
    fs::create_directories(root_ / "src/data");
    writeMarker((root_ / "src").string() + "\n");
    EXPECT_EQ(find(), (root_ / "prefix/share/game").string());
}

TEST(ResourceFolderLayouts, InstalledDataIsFoundFromTheProgramsFolder) {
    struct Layout {
        const char* program;  // folder of the installed program
        const char* data;     // folder that holds data/
    };
    // The bin/ + share/ of `make install`, and Debian's games: /usr/games + /usr/share/games.
    for (const Layout& layout :
         {Layout{"prefix/bin", "prefix/share/game"}, Layout{"usr/games", "usr/share/games/game"},
          Layout{"usr/local/games", "usr/local/share/games/game"}}) {
        std::string pattern = fs::temp_directory_path().string() + "/resource-folder-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        const fs::path root = pattern;
        fs::create_directories(root / layout.program);
        fs::create_directories(root / layout.data / "data");
        EXPECT_EQ(findResourceFolder(root / layout.program / "game", "game", "game.source"),
                  (root / layout.data).string())
            << layout.program;
        fs::remove_all(root);
    }
}

TEST_F(ResourceFolderTest, BuildTreeMarkerNamesTheSourceTree) {
    fs::create_directories(root_ / "src/data");
    writeMarker((root_ / "src").string() + "\n");
    EXPECT_EQ(find(), (root_ / "src").string());
}

TEST_F(ResourceFolderTest, FoldersWithoutDataAreSkipped) {
    // A share folder without data/ (a half-removed install) and a marker naming a moved tree.
    fs::create_directories(root_ / "prefix/share/game");
    writeMarker((root_ / "gone").string());
    EXPECT_EQ(find(), ".");
    EXPECT_EQ(findResourceFolder({}, "game", "game.source"), ".");
}

TEST(ExecutablePath, IsThisTestProgram) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "no /proc/self/exe in the browser build";
#endif
    EXPECT_EQ(engine::executablePath().filename(), "engine_tests");
}

}  // namespace
