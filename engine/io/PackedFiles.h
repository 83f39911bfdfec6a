#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// Read-only files packed into the app itself (Android's APK assets), read in place. Paths are
// relative, '/'-separated and normalized; nothing here looks at the disk with stat.
class PackedFiles {
public:
    virtual ~PackedFiles() = default;

    // The size in bytes of the packed file at path; nullopt when the package has no such file.
    virtual std::optional<uint64_t> sizeOf(const std::string& path) const = 0;
    // The whole file; nullopt with *error set (saying what failed, without the path) when it
    // cannot be read.
    virtual std::optional<std::string> read(const std::string& path, std::string* error) const = 0;
};

}  // namespace engine
