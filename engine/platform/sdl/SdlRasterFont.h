#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RasterFont.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// One SDL_ttf font over the bytes of its file, which it keeps (SDL_ttf reads them lazily).
class SdlRasterFont final : public RasterFont {
public:
    // Null with *error set when the bytes hold no font or the size is not positive.
    static std::unique_ptr<SdlRasterFont> open(std::vector<uint8_t> bytes, int pixelSize,
                                               std::string* error);
    ~SdlRasterFont() override;
    SdlRasterFont(const SdlRasterFont&) = delete;
    SdlRasterFont& operator=(const SdlRasterFont&) = delete;

    int lineHeight() const override;
    int lineSpacing() const override;
    int measure(std::string_view utf8) const override;
    Image render(std::string_view utf8, Color4B color, int outlineWidth,
                 Color4B outlineColor) override;

private:
    SdlRasterFont(std::vector<uint8_t> bytes, TTF_Font* font);
    // The line drawn by the font as it is set up now, in `color`; empty on failure.
    Image renderGlyphs(const std::string& text, Color4B color);

    std::vector<uint8_t> bytes_;
    TTF_Font* font_;
};

}  // namespace engine
