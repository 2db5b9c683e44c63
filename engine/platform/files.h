#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Cache holds what can be rebuilt from the others at any time (a slower start at worst).
// Config holds settings (XDG_CONFIG_HOME); it is the documents folder when --documents names
// one, so a test's folder holds everything.
enum class Folder { Resources, Documents, Temporary, Cache, Config };

// Why a read gave nothing. A file that cannot be read for its permissions is not damaged:
// the caller must not replace it.
enum class ReadFailure { None, Missing, NotAFile, Denied, TooLarge, Other };

// Folder overrides from the command line; an empty entry takes the default.
struct FolderPaths {
    std::string resources;  // default "data" (relative to the working folder)
    std::string documents;  // default $XDG_DATA_HOME/<app> or ~/.local/share/<app>
    std::string temporary;  // default a private mkdtemp folder under $TMPDIR (or /tmp)
    // default $XDG_CACHE_HOME/<app> or ~/.cache/<app>; with a documents override and no cache
    // override, "cache" inside the documents folder, so a run given its folders stays in them
    std::string cache;
};

// The three folders of the app. Every relative path is checked before use: absolute paths
// and ".." that would leave the folder are refused, so content names can never reach
// outside. Resources are read-only: every write to them fails.
class Files {
public:
    // appFolder names the documents subfolder (the engine knows no game). Documents and
    // temporary folders are created when missing; a private temporary folder made here is
    // removed again by the destructor (an overridden one is left alone).
    Files(std::string_view appFolder, const FolderPaths& overrides = {});
    ~Files();
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;

    const std::string& folder(Folder which) const;

    // Folder + relPath, or nothing when relPath is refused.
    std::optional<std::string> fullPath(Folder which, std::string_view relPath) const;
    bool exists(Folder which, std::string_view relPath) const;
    // A regular file that opens for reading and is not empty.
    bool readable(Folder which, std::string_view relPath) const;
    // Size and modification time of a file as one text, which changes whenever the file
    // does; nothing when the file cannot be found. size (optional) receives its byte count.
    std::optional<std::string> stamp(Folder which, std::string_view relPath,
                                     std::uint64_t* size = nullptr) const;

    // Only regular files are read, opened without blocking (a FIFO never stalls the loop).
    // failure (optional) receives why nothing came back; a file longer than maxBytes is
    // TooLarge and is not read at all, unless cut is given: then its first maxBytes are
    // read, up to the last line end in them, and *cut says so.
    std::optional<std::string> readText(Folder which, std::string_view relPath,
                                        ReadFailure* failure = nullptr,
                                        std::size_t maxBytes = kNoLimit, bool* cut = nullptr) const;
    // Nothing when the file cannot be read, is not valid JSON or nests too deep (failure
    // stays None for those two); never throws.
    std::optional<nlohmann::json> readJson(Folder which, std::string_view relPath,
                                           ReadFailure* failure = nullptr,
                                           std::size_t maxBytes = kNoLimit) const;
    static constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);

    // Writes a sibling temporary file, syncs it and renames it over the target, so the
    // target holds either the old or the new bytes, never a part. Missing parent folders
    // inside the folder are created. A symbolic link is written through: the file it names
    // gets the bytes and the link stays. reason (optional) receives the system's message.
    bool writeAtomic(Folder which, std::string_view relPath, std::string_view bytes,
                     std::string* reason = nullptr);

    // reason (optional) receives the system's message on failure.
    bool remove(Folder which, std::string_view relPath, std::string* reason = nullptr);

    // Keeps a damaged file: renames relPath to relPath + suffix (and a number when that
    // name is taken). Returns the new relative path.
    std::optional<std::string> renameAside(Folder which, std::string_view relPath,
                                           std::string_view suffix);

    // Moves a file from outside the folders (an older install's) to relPath, only when
    // nothing is there yet; false when nothing was moved.
    bool adopt(Folder which, std::string_view relPath, const std::string& fromPath);

    // $XDG_DATA_HOME/<appFolder>, or ~/.local/share/<appFolder> when it is unset or relative.
    static std::string defaultDocuments(std::string_view appFolder);
    // $XDG_CACHE_HOME/<appFolder>, or ~/.cache/<appFolder> when it is unset or relative.
    static std::string defaultCache(std::string_view appFolder);
    // $XDG_CONFIG_HOME/<appFolder>, or ~/.config/<appFolder>; created on the first write.
    static std::string defaultConfig(std::string_view appFolder);
    // Removes the leftovers of writes that were killed before their rename: siblings named
    // relPath + ".tmp-" + six characters (beside the file a link names, for a link).
    // Returns how many went.
    int removeOrphanTemps(Folder which, std::string_view relPath);
    // The same for every file at the top of the folder: any NAME.tmp-XXXXXX whose NAME is
    // not itself a temporary.
    int removeOrphanTemps(Folder which);
    // Where a write of relPath lands: the file at the end of its links, or its own path.
    std::optional<std::string> writeTarget(Folder which, std::string_view relPath) const;

    // No absolute path, no empty path, no ".." that climbs above the folder.
    static bool isSafeRelative(std::string_view relPath);

private:
    std::string resources_;
    std::string documents_;
    std::string temporary_;
    std::string cache_;
    std::string config_;
    bool ownsTemporary_ = false;
};

}  // namespace engine
