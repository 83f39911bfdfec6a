#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RasterFont.h"

namespace engine {

// Opens TrueType fonts from their file's bytes. Provided by the platform
// (Platform::fontRasterizer()).
class FontRasterizer {
public:
    virtual ~FontRasterizer() = default;

    // The font in `bytes` at `pixelSize` pixels per em; null with *error set to the problem
    // (without a file name) when the bytes hold no usable font.
    virtual std::unique_ptr<RasterFont> openFont(std::vector<uint8_t> bytes, int pixelSize,
                                                 std::string* error) = 0;
};

}  // namespace engine
