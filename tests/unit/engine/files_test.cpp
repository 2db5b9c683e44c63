/*
 * Exercises engine::Files on real directories, since the behaviour under test (replacement by a
 * temporary sibling, permissions, links, FIFOs, size limits) lives in the file system. Each test
 * gets a fresh root with resource, document, temporary and cache folders below it, and one Files
 * object over them. Tests act through that object and then look at the disk directly, or plant
 * files on disk and see how Files treats them. Refusals are checked twice where it matters: by the
 * returned value and by what is left on disk. Tests that change process-wide state, such as
 * resource limits or environment variables, set it back before they end.
 */
#include "engine/platform/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace fs = std::filesystem;
using engine::Files;
using engine::Folder;

namespace {

// Only the resource folder is made here. Several tests put files straight into docs without
// creating it, so they rely on the Files constructor having done so.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root_ / "res");
        files_ = std::make_unique<Files>(
            "app", engine::FolderPaths{(root_ / "res").string(), (root_ / "docs").string(),
                                       (root_ / "tmp").string(), (root_ / "cache").string()});
    }
    // Files goes first, while the tree still exists, because its destructor may have a temporary
    // folder to remove.
    void TearDown() override { files_.reset(); }

    // Names every direct entry, folders included. Directory order is unspecified, so the list is
    // sorted to compare equal to a literal vector. A missing directory throws and fails the test.
    std::vector<std::string> entries(const fs::path& dir) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Declaration order matters: root_ is initialised from tmp_, so tmp_ has to come before it.
    testsupport::TempDir tmp_{"files-test"};
    fs::path root_ = tmp_.path();
    std::unique_ptr<Files> files_;
};

TEST_F(FilesTest, AtomicWriteReplacesTheFileAndLeavesNoSibling) {
    // The save folder does not exist yet, so this first write also has to create it.
    ASSERT_TRUE(files_->writeAtomic(Folder::Documents, "save/GameData.json", "old"));
    ASSERT_TRUE(files_->writeAtomic(Folder::Documents, "save/GameData.json", "{\"life\":5}"));
    EXPECT_EQ(files_->readText(Folder::Documents, "save/GameData.json"), "{\"life\":5}");
    // A single entry shows that the temporary sibling of both writes is gone.
    EXPECT_EQ(entries(root_ / "docs" / "save"), std::vector<std::string>{"GameData.json"});
    EXPECT_EQ(files_->readJson(Folder::Documents, "save/GameData.json")->at("life"), 5);
}

// Saving what is already on disk writes nothing (no wait for the disk); the same size with
// other bytes, or a prefix of what is there, is written.
TEST_F(FilesTest, AtomicWriteOfWhatIsOnDiskLeavesTheFileAsItIs) {
    const fs::path file = root_ / "docs" / "GameData.json";
    // A replaced file is a new file renamed into place and so has another inode number. An
    // unchanged number shows that no replacement happened.
    auto inode = [&] {
        struct stat info {};
        ::stat(file.c_str(), &info);
        return info.st_ino;
    };
    ASSERT_TRUE(files_->writeAtomic(Folder::Documents, "GameData.json", "{\"life\":5}"));
    const auto first = inode();
    ASSERT_TRUE(files_->writeAtomic(Folder::Documents, "GameData.json", "{\"life\":5}"));
    EXPECT_EQ(inode(), first) << "the same bytes are not written again";
    // Both texts are 10 bytes long, so comparing sizes alone would wrongly skip this write.
    ASSERT_TRUE(files_->writeAtomic(Folder::Documents, "GameData.json", "{\"life\":4}"));
    EXPECT_EQ(files_->readText(Folder::Documents, "GameData.json"), "{\"life\":4}");
    // These 7 bytes equal the first 7 on disk. A comparison that stopped at the end of the new
    // text would leave the old, longer file.
    ASSERT_TRUE(files_->writeAtomic(Folder::Documents, "GameData.json", "{\"life\""));
    EXPECT_EQ(files_->readText(Folder::Documents, "GameData.json"), "{\"life\"");
    EXPECT_EQ(entries(root_ / "docs"), std::vector<std::string>{"GameData.json"});
}

TEST_F(FilesTest, FailedWriteKeepsTheOldFileWhole) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "needs the host's file permissions";
#endif
    ASSERT_TRUE(files_->writeAtomic(Folder::Documents, "GameData.json", "old contents"));
    // A file size limit makes the write fail halfway, as a full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    // Crossing the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write call returns an error that Files can handle.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Only the soft limit is lowered. The hard limit is copied unchanged, because an unprivileged
    // process could not raise it again afterwards.
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is stored rather than checked here, so that the limit is lifted before gtest
    // writes any output. Of the 100000 bytes at most 4096 fit, so the failure comes after part of
    // the data is written.
    const bool written =
        files_->writeAtomic(Folder::Documents, "GameData.json", std::string(100000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_FALSE(written);
    EXPECT_EQ(files_->readText(Folder::Documents, "GameData.json"), "old contents");
    // The half-written temporary has to be cleaned up on failure too.
    EXPECT_EQ(entries(root_ / "docs"), std::vector<std::string>{"GameData.json"});
}

TEST_F(FilesTest, PathsThatLeaveTheFolderAreRefused) {
    struct Case {
        const char* path;
        bool safe;
    };
    // What counts is where the path ends up, not whether it contains "..": "a/../b.txt" goes down
    // one and up one and stays inside, while "a/../../outside" goes up once too often. "a/.." and
    // "." resolve to the folder itself, which is no file name.
    const Case cases[] = {
        {"GameData.json", true},
        {"json/level.json", true},
        {"./a.txt", true},
        {"a/../b.txt", true},
        {"", false},
        {"/etc/passwd", false},
        {"../outside", false},
        {"a/../../outside", false},
        {"a/..", false},
        {".", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Files::isSafeRelative(c.path), c.safe) << c.path;
    }
    // The file really exists one level above docs, so the refusals below come from the path and
    // not from a missing file.
    std::ofstream(root_ / "outside.txt") << "secret";
    EXPECT_FALSE(files_->readText(Folder::Documents, "../outside.txt"));
    EXPECT_FALSE(files_->writeAtomic(Folder::Documents, "../outside.txt", "x"));
    EXPECT_FALSE(files_->exists(Folder::Documents, "../outside.txt"));
    EXPECT_FALSE(files_->remove(Folder::Documents, "../outside.txt"));
    EXPECT_TRUE(fs::exists(root_ / "outside.txt"));
}

TEST_F(FilesTest, ResourcesAreReadOnly) {
    // Planted directly on disk, since Files refuses to write to this folder.
    std::ofstream(root_ / "res" / "level.json") << "[1,2]";
    EXPECT_EQ(files_->readJson(Folder::Resources, "level.json"), nlohmann::json::parse("[1,2]"));
    EXPECT_FALSE(files_->writeAtomic(Folder::Resources, "level.json", "[]"));
    std::string reason;
    EXPECT_FALSE(files_->remove(Folder::Resources, "level.json", &reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(files_->renameAside(Folder::Resources, "level.json", ".bad"));
    // The contents are intact after a refused write, remove and rename.
    EXPECT_EQ(files_->readText(Folder::Resources, "level.json"), "[1,2]");
}

TEST_F(FilesTest, DamagedFilesAreKeptAsideUnderFreeNames) {
    ASSERT_TRUE(files_->writeAtomic(Folder::Documents, "GameData.json", "{broken"));
    // The text can be read but does not parse, and that also gives an empty result.
    EXPECT_FALSE(files_->readJson(Folder::Documents, "GameData.json"));
    EXPECT_EQ(files_->renameAside(Folder::Documents, "GameData.json", ".damaged"),
              "GameData.json.damaged");
    // The rename freed the original name, so this write makes a new file. Its own rename then
    // finds ".damaged" taken and moves on to ".damaged.2", which keeps both damaged copies.
    ASSERT_TRUE(files_->writeAtomic(Folder::Documents, "GameData.json", "{again"));
    EXPECT_EQ(files_->renameAside(Folder::Documents, "GameData.json", ".damaged"),
              "GameData.json.damaged.2");
    EXPECT_FALSE(files_->exists(Folder::Documents, "GameData.json"));
    EXPECT_EQ(files_->readText(Folder::Documents, "GameData.json.damaged"), "{broken");
    EXPECT_EQ(files_->readText(Folder::Documents, "GameData.json.damaged.2"), "{again");
    EXPECT_FALSE(files_->renameAside(Folder::Documents, "missing.json", ".damaged"));
}

TEST_F(FilesTest, RemoveReportsWhy) {
    ASSERT_TRUE(files_->writeAtomic(Folder::Temporary, "banner.png", "png"));
    EXPECT_TRUE(files_->remove(Folder::Temporary, "banner.png"));
    std::string reason;
    // The file went with the call above. Removing a missing file counts as a failure and fills in
    // the reason.
    EXPECT_FALSE(files_->remove(Folder::Temporary, "banner.png", &reason));
    EXPECT_FALSE(reason.empty());
}

TEST_F(FilesTest, DefaultFoldersFollowTheEnvironment) {
    const fs::path data = root_ / "xdg";
    const fs::path tmp = root_ / "tmpdir";
    // Only the temporary parent is made here. The data folder is left for Files to create, which
    // is checked below.
    fs::create_directories(tmp);
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    // Declared outside the block so that the path can still be checked once the Files object is
    // gone.
    std::string privateTemp;
    {
        Files defaults("some-app");
        EXPECT_EQ(defaults.folder(Folder::Documents), (data / "some-app").string());
        EXPECT_TRUE(fs::is_directory(data / "some-app"));
        privateTemp = defaults.folder(Folder::Temporary);
        EXPECT_EQ(fs::path(privateTemp).parent_path(), tmp);
        EXPECT_EQ(fs::status(privateTemp).permissions() & fs::perms::others_all, fs::perms::none);
        // Leaves a file inside, so the destructor has to remove a folder that is not empty.
        EXPECT_TRUE(defaults.writeAtomic(Folder::Temporary, "x.png", "x"));
    }
    EXPECT_FALSE(fs::exists(privateTemp));
    // An overridden temporary folder belongs to the caller and stays.
    EXPECT_TRUE(fs::exists(root_ / "tmp"));
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("TMPDIR");
}

TEST_F(FilesTest, RelativeDataHomeIsIgnored) {
    const char* oldHome = std::getenv("HOME");
    // Copied at once, because the setenv below may invalidate the pointer that getenv returned.
    const std::string savedHome = oldHome ? oldHome : "";
    ::setenv("HOME", (root_ / "home").c_str(), 1);
    ::setenv("XDG_DATA_HOME", "relative/data", 1);
    // A relative value is treated like an unset one: both fall back to .local/share under HOME.
    EXPECT_EQ(Files::defaultDocuments("app"), (root_ / "home/.local/share/app").string());
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Files::defaultDocuments("app"), (root_ / "home/.local/share/app").string());
    ::setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(FilesTest, AdoptMovesOnlyIntoAnEmptyPlace) {
    const fs::path old = root_ / "old";
    fs::create_directories(old);
    std::ofstream(old / "save.json") << "old save";
    ASSERT_TRUE(files_->adopt(Folder::Documents, "save.json", (old / "save.json").string()));
    EXPECT_EQ(*files_->readText(Folder::Documents, "save.json"), "old save");
    // The source is gone, so adopting is a move and not a copy.
    EXPECT_FALSE(fs::exists(old / "save.json"));
    // Something already there is never replaced.
    std::ofstream(old / "save.json") << "older";
    EXPECT_FALSE(files_->adopt(Folder::Documents, "save.json", (old / "save.json").string()));
    EXPECT_EQ(*files_->readText(Folder::Documents, "save.json"), "old save");
    EXPECT_TRUE(fs::exists(old / "save.json"));
    EXPECT_FALSE(files_->adopt(Folder::Documents, "none.json", (old / "missing.json").string()));
    // The source exists and the target name is free, so it is the read-only folder that causes
    // this refusal.
    EXPECT_FALSE(files_->adopt(Folder::Resources, "x.json", (old / "save.json").string()));
}

TEST_F(FilesTest, OnlyRegularFilesAreReadAndNothingBlocks) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser's in-memory file system does not model FIFOs";
#endif
    // A FIFO would block an ordinary open until a writer came: the start-up hang.
    ASSERT_EQ(::mkfifo((root_ / "docs" / "GameData.json").c_str(), 0644), 0);
    // A directory can carry a file's name, so the name alone must not decide what gets read.
    fs::create_directories(root_ / "docs" / "folder.json");
    for (const char* name : {"GameData.json", "folder.json"}) {
        engine::ReadFailure failure = engine::ReadFailure::None;
        EXPECT_FALSE(files_->readText(Folder::Documents, name, &failure)) << name;
        EXPECT_EQ(failure, engine::ReadFailure::NotAFile) << name;
    }
    // readJson passes on the failure of the read beneath it, which lets a caller tell a missing
    // file from a damaged one.
    engine::ReadFailure failure = engine::ReadFailure::None;
    EXPECT_FALSE(files_->readJson(Folder::Documents, "none.json", &failure));
    EXPECT_EQ(failure, engine::ReadFailure::Missing);
}

TEST_F(FilesTest, UnreadableFileIsReportedAsDenied) {
    // Permission bits do not stop root, so the read would succeed and the test would prove
    // nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file (the e2e test drops the capability)";
    ASSERT_TRUE(files_->writeAtomic(Folder::Documents, "GameData.json", "{}"));
    fs::permissions(root_ / "docs" / "GameData.json", fs::perms::none);
    engine::ReadFailure failure = engine::ReadFailure::None;
    EXPECT_FALSE(files_->readJson(Folder::Documents, "GameData.json", &failure));
    EXPECT_EQ(failure, engine::ReadFailure::Denied);
}

TEST_F(FilesTest, DeeplyNestedJsonIsNotRead) {
    // The brackets balance, so this is well-formed JSON and its depth of 100000 is the reason for
    // refusing it.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    ASSERT_TRUE(files_->writeAtomic(Folder::Documents, "GameData.json", deep));
    // Starts at Other so that the None expected below must have been set by the call.
    engine::ReadFailure failure = engine::ReadFailure::Other;
    EXPECT_FALSE(files_->readJson(Folder::Documents, "GameData.json", &failure));
    EXPECT_EQ(failure, engine::ReadFailure::None) << "read fine, refused as JSON";
}

TEST_F(FilesTest, OrphanTemporariesOfKilledWritesAreRemoved) {
    ASSERT_TRUE(files_->writeAtomic(Folder::Documents, "GameData.json", "{}"));
    // An orphan is the exact file name, ".tmp-" and six characters. The first two names match;
    // "long-name" has nine characters, and Other.json belongs to another file.
    for (const char* name : {"GameData.json.tmp-a1B2c3", "GameData.json.tmp-XXXXXX",
                             "GameData.json.tmp-long-name", "Other.json.tmp-a1B2c3", "notes.txt"})
        std::ofstream(root_ / "docs" / name) << "x";
    EXPECT_EQ(files_->removeOrphanTemps(Folder::Documents, "GameData.json"), 2);
    EXPECT_EQ(entries(root_ / "docs"),
              (std::vector<std::string>{"GameData.json", "GameData.json.tmp-long-name",
                                        "Other.json.tmp-a1B2c3", "notes.txt"}));
    // The whole folder's: any NAME.tmp-XXXXXX, whatever the NAME.
    std::ofstream(root_ / "docs" / "list.txt.tmp-b2c3d4") << "x";
    // The two are Other.json.tmp-a1B2c3, left by the narrower call above, and the list.txt
    // temporary just planted.
    EXPECT_EQ(files_->removeOrphanTemps(Folder::Documents), 2);
    EXPECT_EQ(
        entries(root_ / "docs"),
        (std::vector<std::string>{"GameData.json", "GameData.json.tmp-long-name", "notes.txt"}));
}

TEST_F(FilesTest, WritesGoThroughALinkAndNameWhyTheyFail) {
    fs::create_directories(root_ / "elsewhere");
    std::ofstream(root_ / "elsewhere" / "list.txt") << "old";
    fs::create_symlink(root_ / "elsewhere" / "list.txt", root_ / "docs" / "list.txt");
    ASSERT_TRUE(files_->writeAtomic(Folder::Documents, "list.txt", "new"));
    // Renaming over the link itself would have turned it into a plain file and left the target
    // with the old text.
    EXPECT_TRUE(fs::is_symlink(root_ / "docs" / "list.txt"));
    EXPECT_EQ(files_->readText(Folder::Documents, "list.txt"), "new");
    EXPECT_EQ(entries(root_ / "elsewhere"), std::vector<std::string>{"list.txt"});
    fs::create_directories(root_ / "docs" / "folder.txt");
    std::string why;
    EXPECT_FALSE(files_->writeAtomic(Folder::Documents, "folder.txt", "x", &why));
    EXPECT_EQ(why, "it is a folder");
    EXPECT_TRUE(fs::is_directory(root_ / "docs" / "folder.txt"));
}

TEST_F(FilesTest, ReadsStopAtTheirLimit) {
    // The text is 13 bytes long. The first 10 are "one\ntwo\nth", whose last line end is the 8th
    // byte, so a cut read keeps 8 bytes.
    std::ofstream(root_ / "docs" / "big.txt") << "one\ntwo\nthree";
    engine::ReadFailure failure = engine::ReadFailure::None;
    // Without a cut flag to report through, a file over the limit is refused whole instead of
    // being shortened silently.
    EXPECT_FALSE(files_->readText(Folder::Documents, "big.txt", &failure, 10));
    EXPECT_EQ(failure, engine::ReadFailure::TooLarge);
    bool cut = false;
    // Cut at the last line end within the limit, never inside a line.
    EXPECT_EQ(files_->readText(Folder::Documents, "big.txt", &failure, 10, &cut), "one\ntwo\n");
    EXPECT_TRUE(cut);
    EXPECT_EQ(files_->readText(Folder::Documents, "big.txt", &failure, 100, &cut),
              "one\ntwo\nthree");
    // The flag was true from the call before, so a read that fits has to reset it.
    EXPECT_FALSE(cut);
}

TEST_F(FilesTest, TheCacheIsBesideGivenDocumentsOrTheUsers) {
    EXPECT_EQ(files_->folder(Folder::Cache), (root_ / "cache").string());
    // An empty cache path with a documents path given puts the cache inside those documents, not
    // in the user's own cache folder.
    Files given("app", engine::FolderPaths{"", (root_ / "d").string(), (root_ / "t").string(), ""});
    EXPECT_EQ(given.folder(Folder::Cache), (root_ / "d" / "cache").string());
    ::setenv("XDG_CACHE_HOME", (root_ / "xdg-cache").c_str(), 1);
    EXPECT_EQ(Files::defaultCache("app"), (root_ / "xdg-cache" / "app").string());
    ::setenv("XDG_CACHE_HOME", "relative", 1);
    const char* home = std::getenv("HOME");
    // A relative XDG_CACHE_HOME is ignored, which leaves .cache under HOME, or under the current
    // directory when HOME is unset.
    EXPECT_EQ(Files::defaultCache("app"), std::string(home ? home : ".") + "/.cache/app");
    ::unsetenv("XDG_CACHE_HOME");
}

}  // namespace
