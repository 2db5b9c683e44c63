#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace testsupport {

// A private folder under the system's temporary folder, made empty and removed with
// everything in it when it goes. Each one is new (mkdtemp), so tests running at once never
// share one.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "quendo-test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
        EXPECT_FALSE(path_.empty()) << "cannot make a temporary folder from " << pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& part) const {
        return path_ / part;
    }
    std::string string() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

}  // namespace testsupport
