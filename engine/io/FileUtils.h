#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/PlistReader.h"

namespace engine {

class PackedFiles;

// Finds resource files by name along an ordered list of search folders, reads them, and
// writes files atomically. Names come from data files, so a name that is absolute, holds a NUL
// byte, climbs above its search folder with ".." or leads out of it through a symbolic link is
// refused with one log line.
class FileUtils final {
public:
    // The largest resource file readBytes and readText read, in bytes; a larger one is refused
    // unread with an error naming the file and both sizes.
    static constexpr size_t kMaxFileBytes = size_t{64} << 20;

    static FileUtils& instance();

    // The folder relative search-path entries are resolved against; the working directory
    // when empty.
    void setBaseFolder(std::string path);
    const std::string& baseFolder() const { return baseFolder_; }

    // Entries are folder paths, absolute or relative to the base folder. With no entries the
    // base folder itself is searched.
    void setSearchPaths(std::vector<std::string> entries);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    // Makes the search-path entry text `entry` (e.g. "../../Resources") stand for `folder`
    // instead of the base folder joined with entry.
    void mapSearchPath(std::string entry, std::string folder);
    // Makes the search-path entry `entry` stand for `folder` inside `packed` (Android's APK
    // assets): its files are looked up and read in place through `packed`, never on disk. Their
    // full paths start with "packed:". `packed` must outlive its use here.
    void mapSearchPathToPackage(std::string entry, std::string folder, const PackedFiles& packed);

    // The folders searched, in order, as normalized absolute paths.
    std::vector<std::string> resolvedSearchFolders() const;
    // The first resolved search folder: the root that resources, and writes into them, are
    // confined to.
    std::string resourceRoot() const;

    // The path of the first search folder's regular file called name ("levels/a/bg.jpg" is
    // fine); empty when no folder has it or the name is refused.
    std::string fullPathForFilename(std::string_view name) const;
    bool exists(std::string_view name) const;

    // The file's contents; nullopt with *error set (naming the file) when it cannot be read or
    // is larger than kMaxFileBytes.
    std::optional<std::vector<uint8_t>> readBytes(std::string_view name,
                                                  std::string* error = nullptr) const;
    std::optional<std::string> readText(std::string_view name, std::string* error = nullptr) const;
    // The property list in the file; errors name the file as `name`. With `text`, the file's
    // contents go there too once it could be read.
    PlistResult readPlist(std::string_view name, std::string* text = nullptr) const;

    // Replaces the file at path with bytes: writes a temporary file in the same folder,
    // flushes it to disk and renames it over path. On failure the old file is untouched, the
    // temporary file is removed, and *error says what failed. A path that is a FIFO, a device or
    // a socket is refused and left as it is.
    static bool writeFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                                    std::string* error = nullptr);
    static bool writeFileAtomically(const std::string& path, std::string_view text,
                                    std::string* error = nullptr);
    // Removes the temporary files that writes of path left in its folder when they were killed
    // before their rename; returns how many were removed.
    static size_t removeLeftoverTemporaries(const std::string& path);

    // Reads the whole file at path (a real path, not searched for). A file larger than
    // maxBytes is refused unread. On failure sets *error to the problem, without the path.
    static std::optional<std::string> readFileAtPath(const std::string& path, size_t maxBytes,
                                                     std::string* error = nullptr);

    // Opens path with the open(2) flags given (O_RDONLY, O_WRONLY | O_CREAT | O_APPEND, ...) only
    // when it is a regular file, or none yet and O_CREAT makes one: a FIFO, a device, a socket
    // or a folder is refused without blocking ("it is a FIFO, not a regular file"). Returns the
    // descriptor, close-on-exec; -1 with *error set to the problem, without the path.
    static int openRegular(const std::string& path, int flags, std::string* error = nullptr);
    // openRegular as a stdio stream: mode "r", "w" or "a" (a "b" is ignored).
    static std::FILE* openRegularStream(const std::string& path, const char* mode,
                                        std::string* error = nullptr);
    // What kind of file path is when it is there and not a regular file ("a FIFO", "a
    // folder", ...); empty when it is a regular file or not there.
    static std::string irregularKind(const std::string& path);

    // Forgets the base folder, search paths and aliases.
    void reset();

private:
    FileUtils() = default;

    // The full path, or empty; sets *problem for a refused or missing name or one that is no
    // regular file, and *missing for a name no search folder holds at all.
    std::string locate(std::string_view name, std::string* problem, bool* missing = nullptr) const;
    // Reads a path that locate() returned, from the disk or from the package.
    std::optional<std::string> readLocated(const std::string& path, size_t maxBytes,
                                           std::string* error) const;

    std::string baseFolder_;
    std::vector<std::string> searchPaths_;
    std::map<std::string, std::string, std::less<>> aliases_;
    const PackedFiles* packed_ = nullptr;
    // resolvedSearchFolders(), computed on first use after a change.
    mutable std::vector<std::string> resolved_;
};

}  // namespace engine
