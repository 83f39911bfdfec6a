#pragma once

#include "engine/io/PackedFiles.h"

namespace engine {

// Packed files read through SDL's file access. On Android SDL_RWFromFile opens a relative path
// among the APK's assets, in place (after a file of that path in the app's internal storage,
// which SDL tries first); elsewhere, and for an absolute path, it opens the file on disk.
class SdlPackedFiles final : public PackedFiles {
public:
    std::optional<uint64_t> sizeOf(const std::string& path) const override;
    std::optional<std::string> read(const std::string& path, std::string* error) const override;
};

}  // namespace engine
