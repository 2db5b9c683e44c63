/*
 * Maps the app's folder kinds to real directories and does the file work inside them: bounded
 * reads, whole-file replacement, deletion, moving aside and clearing of left-over temporaries. The
 * constructor settles the base paths once and they do not change afterwards. Relative paths go
 * through fullPath, which checks the text with isSafeRelative and joins it to its base, before the
 * disk is touched. Writes go one step further through writeTarget, which follows links, so the
 * temporary file and its later clean-up both happen beside the real file. Failures come back as
 * false, an empty optional or a reason, and many are logged as well.
 */
#include "engine/platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <system_error>

#include "engine/log.h"
#include "engine/platform/browser.h"
#include "engine/text/json.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// A variable that is set but empty counts as unset, so the fallback also covers "TMPDIR=".
std::string envOr(const char* name, std::string_view fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : std::string(fallback);
}

std::string makePrivateTemp() {
    // mkdtemp overwrites the six X characters in place, so the same string becomes the name of the
    // new folder.
    std::string pattern = envOr("TMPDIR", "/tmp") + "/quendo-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        logLine("files: cannot create a temporary folder: " + std::string(std::strerror(errno)));
        // The empty result tells the constructor that it owns no folder, and fullPath then yields
        // nothing for Folder::Temporary.
        return {};
    }
    return pattern;
}

void ensureFolder(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) logLine("files: cannot create " + path + ": " + ec.message());
}

// The regular file at path holds these bytes and nothing else.
bool holdsExactly(const std::string& path, std::string_view bytes) {
    struct stat info {};
    // The size is compared first, so a file of another length is ruled out without being read.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uint64_t>(info.st_size) != bytes.size()) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::string held(bytes.size(), '\0');
    if (!in.read(held.data(), static_cast<std::streamsize>(held.size()))) return false;
    // The peek catches a file that grew after the stat: its first bytes could match while more
    // follow. For empty bytes the read of nothing succeeds and the peek alone decides.
    return held == bytes && in.peek() == std::ifstream::traits_type::eof();
}

// One write may take only part of the bytes, so the view shrinks by what was accepted until
// nothing is left. A signal's EINTR is retried; on other errors errno is left for the caller to
// read.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::string Files::defaultDocuments(std::string_view appFolder) {
    std::string base = envOr("XDG_DATA_HOME", "");
    // The base directory rules allow only absolute paths; a relative one is ignored.
    if (base.empty() || base.front() != '/') base = envOr("HOME", ".") + "/.local/share";
    return base + "/" + std::string(appFolder);
}

std::string Files::defaultCache(std::string_view appFolder) {
    std::string base = envOr("XDG_CACHE_HOME", "");
    if (base.empty() || base.front() != '/') base = envOr("HOME", ".") + "/.cache";
    return base + "/" + std::string(appFolder);
}

std::string Files::defaultConfig(std::string_view appFolder) {
    std::string base = envOr("XDG_CONFIG_HOME", "");
    if (base.empty() || base.front() != '/') base = envOr("HOME", ".") + "/.config";
    return base + "/" + std::string(appFolder);
}

// Tries a plain rename first, since that is a single step within one file system, and falls back
// to copy and delete. A failure to create the parent folders is not tested here, because the
// rename and the copy then fail too and the copy's error is logged.
bool Files::adopt(Folder which, std::string_view relPath, const std::string& fromPath) {
    if (which == Folder::Resources) return false;
    const auto path = fullPath(which, relPath);
    std::error_code ec;
    // The existence test must come before the rename, which would silently replace a file already
    // at the target.
    if (!path || fs::exists(*path, ec) || !fs::is_regular_file(fromPath, ec)) return false;
    fs::create_directories(fs::path(*path).parent_path(), ec);
    fs::rename(fromPath, *path, ec);
    if (ec) {
        // Another file system: copy, then remove the old one only once the copy is whole.
        ec.clear();
        fs::copy_file(fromPath, *path, ec);
        if (ec) {
            logLine("files: cannot move " + fromPath + " to " + *path + ": " + ec.message());
            fs::remove(*path, ec);
            return false;
        }
        // A failure here is ignored: the copy is complete, so the move counts as done even if the
        // old file stays behind.
        fs::remove(fromPath, ec);
    }
    return true;
}

// config_ reads documents_, which works because documents_ is declared before it in the class and
// so is initialised first. With documents overridden as "/t/run" and no cache given, cache_
// becomes "/t/run/cache" and config_ "/t/run".
Files::Files(std::string_view appFolder, const FolderPaths& overrides)
    : resources_(overrides.resources.empty() ? "data" : overrides.resources),
      documents_(overrides.documents.empty() ? defaultDocuments(appFolder) : overrides.documents),
      cache_(!overrides.cache.empty()      ? overrides.cache
             : overrides.documents.empty() ? defaultCache(appFolder)
                                           : overrides.documents + "/cache"),
      config_(overrides.documents.empty() ? defaultConfig(appFolder) : documents_) {
#ifdef __EMSCRIPTEN__
    config_ = documents_;  // the page keeps only the documents folder between visits
#endif
    if (overrides.temporary.empty()) {
        temporary_ = makePrivateTemp();
        // Ownership is taken only of a folder made here; the destructor relies on this flag to
        // leave an overridden folder alone.
        ownsTemporary_ = !temporary_.empty();
    } else {
        temporary_ = overrides.temporary;
    }
    // Cache and config folders are not made here; writeAtomic and adopt create the missing parents
    // when something is first stored there.
    ensureFolder(documents_);
    if (!ownsTemporary_) ensureFolder(temporary_);
}

Files::~Files() {
    if (!ownsTemporary_) return;
    std::error_code ec;
    fs::remove_all(temporary_, ec);
}

// The switch has no default, so a compiler can warn when a new Folder value is not handled;
// Temporary leaves through the break to the final return.
const std::string& Files::folder(Folder which) const {
    switch (which) {
        case Folder::Resources:
            return resources_;
        case Folder::Documents:
            return documents_;
        case Folder::Cache:
            return cache_;
        case Folder::Config:
            return config_;
        case Folder::Temporary:
            break;
    }
    return temporary_;
}

// Works on the text alone, so the path need not exist. Depth counts how far below the base each
// part lands: "a/../b" goes 1, 0, 1 and passes, while "a/../../b" reaches -1 and is refused at
// once, even though it climbs back later.
bool Files::isSafeRelative(std::string_view relPath) {
    if (relPath.empty() || relPath.front() == '/') return false;
    // The system calls take C strings, which would end at an embedded NUL and so name a different
    // path from the one checked.
    if (relPath.find('\0') != std::string_view::npos) return false;
    int depth = 0;
    std::size_t start = 0;
    // Using <= lets the last part be handled too: there end is set to the size, and start then
    // moves one past it, which ends the loop. Empty parts from "a//b" or "a/" do not count.
    while (start <= relPath.size()) {
        std::size_t end = relPath.find('/', start);
        if (end == std::string_view::npos) end = relPath.size();
        const std::string_view part = relPath.substr(start, end - start);
        if (part == "..") {
            if (--depth < 0) return false;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    // A depth of 0, as for "." or "a/..", names the base folder itself and not something in it, so
    // it is refused.
    return depth > 0;
}

std::optional<std::string> Files::fullPath(Folder which, std::string_view relPath) const {
    if (!isSafeRelative(relPath)) {
        logLine("files: refused path " + std::string(relPath));
        return std::nullopt;
    }
    const std::string& base = folder(which);
    // Without this an empty base would turn "x" into "/x", at the root of the file system.
    if (base.empty()) return std::nullopt;
    return base + "/" + std::string(relPath);
}

bool Files::exists(Folder which, std::string_view relPath) const {
    const auto path = fullPath(which, relPath);
    std::error_code ec;
    // Links are followed, so a link whose target is gone reads as not existing, and so does a path
    // whose status cannot be read.
    return path && fs::exists(*path, ec);
}

bool Files::readable(Folder which, std::string_view relPath) const {
    const auto path = fullPath(which, relPath);
    std::error_code ec;
    if (!path || !fs::is_regular_file(*path, ec)) return false;
    std::ifstream in(*path, std::ios::binary);
    char byte = 0;
    // Fetching one byte proves that reading works, and is what makes an empty file count as not
    // readable.
    return in && in.get(byte);
}

std::optional<std::string> Files::stamp(Folder which, std::string_view relPath,
                                        std::uint64_t* size) const {
    const auto path = fullPath(which, relPath);
    struct stat st {};
    if (!path || ::stat(path->c_str(), &st) != 0) return std::nullopt;
    if (size) *size = static_cast<std::uint64_t>(st.st_size);
    // The nanoseconds are not padded with zeros: 5 ns gives ".5", not ".000000005". Compare stamps
    // for equality only; they do not sort or parse as times.
    return std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
}

// Opens first and then inspects the open descriptor, so the file that was checked is the one that
// is read. The limit is applied twice, to the reported size and to the bytes that really arrive.
std::optional<std::string> Files::readText(Folder which, std::string_view relPath,
                                           ReadFailure* failure, std::size_t maxBytes,
                                           bool* cut) const {
    auto fail = [failure](ReadFailure why) {
        if (failure) *failure = why;
        return std::nullopt;
    };
    // Both outputs are reset up front, so a caller that reuses its variables does not see the
    // values of an earlier call.
    if (failure) *failure = ReadFailure::None;
    if (cut) *cut = false;
    const auto path = fullPath(which, relPath);
    if (!path) return fail(ReadFailure::Other);
    // O_NONBLOCK lets the open of a FIFO without a writer return at once; the fstat below then
    // turns it away as not a regular file.
    const int fd = ::open(path->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return fail(ReadFailure::Missing);
        if (errno == EACCES || errno == EPERM) return fail(ReadFailure::Denied);
        return fail(ReadFailure::Other);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(ReadFailure::NotAFile);
    }
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes && !cut) {
        ::close(fd);
        return fail(ReadFailure::TooLarge);
    }
    std::string text;
    // The smaller of the two sizes is reserved, so a cut read of a huge log does not claim memory
    // for the whole file.
    if (info.st_size > 0) text.reserve(std::min(static_cast<std::size_t>(info.st_size), maxBytes));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            // errno is looked at before close, which may overwrite it.
            const bool denied = errno == EACCES || errno == EPERM;
            ::close(fd);
            return fail(denied ? ReadFailure::Denied : ReadFailure::Other);
        }
        // A file that grows while it is read is held to the same bound.
        if (text.size() + static_cast<std::size_t>(n) > maxBytes) {
            if (!cut) {
                ::close(fd);
                return fail(ReadFailure::TooLarge);
            }
            // text never exceeds maxBytes at this point, so the subtraction cannot wrap. With
            // maxBytes 10, "abcd\nefghijk" is held as "abcd\nefghi" and then trimmed to "abcd\n".
            // A file of exactly maxBytes is not cut.
            text.append(buffer, maxBytes - text.size());
            // No half line (nor half a character) at the end.
            const std::size_t end = text.find_last_of("\r\n");
            // When no line end lies within the limit the result is an empty text with *cut set,
            // which is still a successful read.
            text.resize(end == std::string::npos ? 0 : end + 1);
            *cut = true;
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

std::optional<nlohmann::json> Files::readJson(Folder which, std::string_view relPath,
                                              ReadFailure* failure, std::size_t maxBytes) const {
    // No cut is passed, so an overlong file fails as TooLarge; a shortened text would not be the
    // JSON that was stored.
    const auto text = readText(which, relPath, failure, maxBytes);
    if (!text) return std::nullopt;
    return parseJson(*text);
}

namespace {

// mkstemp's six characters exactly: nothing else of a folder matches by accident.
bool isTempName(std::string_view name, std::size_t prefixSize) {
    if (name.size() != prefixSize + 6) return false;
    // isalnum is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast.
    for (const char c : name.substr(prefixSize))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// NAME.tmp-XXXXXX of a NAME that is no temporary itself.
bool isAnyTempName(std::string_view name) {
    // Splits at the last ".tmp-", whose length is the 5 below. "a.json.tmp-Ab12Cd" matches with
    // NAME "a.json"; "a.tmp-111111.tmp-222222" does not, because its NAME "a.tmp-111111" is itself
    // a temporary name.
    const std::size_t at = name.rfind(".tmp-");
    if (at == std::string_view::npos || at == 0 || !isTempName(name, at + 5)) return false;
    return !isAnyTempName(name.substr(0, at));
}

// Looks at one folder level only. A folder that is missing or cannot be listed sets ec, so the
// loop ends and the count so far is returned.
int removeTempsIn(const fs::path& folder, const std::function<bool(const std::string&)>& match) {
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!match(name)) continue;
        std::error_code typeError;
        // is_regular_file follows links, so the separate is_symlink test is what keeps a link with
        // a matching name in place.
        if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
        if (::unlink(it->path().c_str()) == 0) {
            ++removed;
            logLine("files: removed " + name + ", left by an interrupted save");
        }
    }
    return removed;
}

// The file at the end of a chain of links (a few hops: a loop is not followed forever).
fs::path followLinks(fs::path path) {
    std::error_code ec;
    for (int hop = 0; hop < 16 && fs::is_symlink(path, ec); ++hop) {
        const fs::path to = fs::read_symlink(path, ec);
        if (ec) break;
        // A relative link is resolved from the folder the link is in, not from the working folder:
        // "docs/list" pointing to "../sync/list" becomes "docs/../sync/list". A target that does
        // not exist is still returned, so a write can create it.
        path = to.is_absolute() ? to : path.parent_path() / to;
    }
    return path;
}

}  // namespace

std::optional<std::string> Files::writeTarget(Folder which, std::string_view relPath) const {
    const auto path = fullPath(which, relPath);
    if (!path) return std::nullopt;
    return followLinks(*path).string();
}

int Files::removeOrphanTemps(Folder which, std::string_view relPath) {
    if (which == Folder::Resources) return 0;
    // The same resolution as in writeAtomic, so the search covers the folder where its temporaries
    // were made.
    const auto path = writeTarget(which, relPath);
    if (!path) return 0;
    const fs::path target(*path);
    const std::string prefix = target.filename().string() + ".tmp-";
    return removeTempsIn(target.parent_path(), [&prefix](const std::string& name) {
        return name.compare(0, prefix.size(), prefix) == 0 && isTempName(name, prefix.size());
    });
}

int Files::removeOrphanTemps(Folder which) {
    if (which == Folder::Resources || folder(which).empty()) return 0;
    return removeTempsIn(folder(which),
                         [](const std::string& name) { return isAnyTempName(name); });
}

// The order matters: write, fsync, close, chmod, rename, then sync the folder. Until the rename
// the old file is untouched, so a failure before it costs only the temporary, which is unlinked.
bool Files::writeAtomic(Folder which, std::string_view relPath, std::string_view bytes,
                        std::string* reason) {
    auto fail = [reason](const std::string& why) {
        if (reason) *reason = why;
        return false;
    };
    if (which == Folder::Resources) return fail("the resource folder is read-only");
    // Through a link the file it names is replaced, so the link (a list kept in a synced
    // folder, say) stays a link.
    const auto path = writeTarget(which, relPath);
    if (!path) return fail("path refused");
    std::error_code ec;
    // An error here is not tested; with no parent folder mkstemp fails below and supplies the
    // reason.
    fs::create_directories(fs::path(*path).parent_path(), ec);
    if (fs::is_directory(*path, ec)) {
        logLine("files: cannot write " + *path + ": it is a folder");
        return fail("it is a folder");
    }

    // Already so on disk (a settings file saved again as it was): nothing to write, and no
    // wait for the disk in the start-up path.
    if (holdsExactly(*path, bytes)) return true;

    // The temporary sits beside the target because rename cannot cross file systems. Its name must
    // keep the form isTempName expects, or removeOrphanTemps would no longer find it.
    std::string temp = *path + ".tmp-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        const std::string why = std::strerror(errno);
        logLine("files: cannot write " + *path + ": " + why);
        return fail(why);
    }
    int error = 0;  // the first failure's errno
    // The || stops at the first failure, so errno belongs to that call. Syncing before the rename
    // keeps the final name from pointing at data that has not reached the disk.
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) error = errno;
    // The descriptor is closed whatever happened before, but an earlier error is kept as the
    // reason.
    if (::close(fd) != 0 && !error) error = errno;
    // mkstemp makes the file owner-only; saves are ordinary user files.
    if (!error) ::chmod(temp.c_str(), 0644);
    if (!error && std::rename(temp.c_str(), path->c_str()) != 0) error = errno;
    if (error) {
        const std::string why = std::strerror(error);
        logLine("files: cannot write " + *path + ": " + why);
        ::unlink(temp.c_str());
        return fail(why);
    }
    // The rename is durable only once the folder entry is on disk.
    const int dirFd = ::open(fs::path(*path).parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    // The new bytes already stand under the final name, so failing to open or sync the folder does
    // not change the result.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    // In the browser the folder lives in memory until it is written back to IndexedDB.
    if (which == Folder::Documents || which == Folder::Cache || which == Folder::Config)
        browser::persistDocuments();
    return true;
}

bool Files::remove(Folder which, std::string_view relPath, std::string* reason) {
    if (which == Folder::Resources) {
        if (reason) *reason = "the resource folder is read-only";
        return false;
    }
    const auto path = fullPath(which, relPath);
    if (!path) {
        if (reason) *reason = "path refused";
        return false;
    }
    // Acts on the path itself: a link is removed and the file it names stays, unlike writeAtomic,
    // which goes through links. A missing file counts as a failure.
    if (std::remove(path->c_str()) != 0) {
        if (reason) *reason = std::strerror(errno);
        return false;
    }
    return true;
}

std::optional<std::string> Files::renameAside(Folder which, std::string_view relPath,
                                              std::string_view suffix) {
    if (which == Folder::Resources) return std::nullopt;
    const auto path = fullPath(which, relPath);
    // A slash in the suffix would move the file into another folder instead of renaming it where
    // it is.
    if (!path || suffix.empty() || suffix.find('/') != std::string_view::npos) return std::nullopt;
    std::error_code ec;
    if (!fs::exists(*path, ec)) return std::nullopt;
    std::string target = std::string(relPath) + std::string(suffix);
    // rename would replace an earlier kept file, so a free name is sought first: "save.json" with
    // ".bad" gives "save.json.bad", then "save.json.bad.2", then "save.json.bad.3".
    for (int n = 2; exists(which, target); ++n) {
        target = std::string(relPath) + std::string(suffix) + "." + std::to_string(n);
    }
    const std::string targetPath = folder(which) + "/" + target;
    if (std::rename(path->c_str(), targetPath.c_str()) != 0) {
        logLine("files: cannot keep " + *path + " aside: " + std::strerror(errno));
        return std::nullopt;
    }
    return target;
}

}  // namespace engine
