#pragma once

#include <optional>
#include <string>

#include "engine/render/Image.h"

namespace engine {

// Reading and writing pictures on disk (PNG out; anything SDL_image reads in), as regular files
// only: a FIFO or a device at the path is refused at once.
class ImageFile final {
public:
    static bool savePng(const Image& image, const std::string& path, std::string* error);
    static std::optional<Image> load(const std::string& path, std::string* error);
};

}  // namespace engine
