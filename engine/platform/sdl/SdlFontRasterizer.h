#pragma once

#include "engine/render/FontRasterizer.h"

namespace engine {

// TrueType fonts through SDL_ttf. The library stays initialised while the rasteriser or any
// font it opened is alive.
class SdlFontRasterizer final : public FontRasterizer {
public:
    SdlFontRasterizer();
    ~SdlFontRasterizer() override;
    SdlFontRasterizer(const SdlFontRasterizer&) = delete;
    SdlFontRasterizer& operator=(const SdlFontRasterizer&) = delete;

    std::unique_ptr<RasterFont> openFont(std::vector<uint8_t> bytes, int pixelSize,
                                         std::string* error) override;

private:
    bool initialised_ = false;
};

}  // namespace engine
