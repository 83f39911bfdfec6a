#pragma once

#include <string_view>

#include "engine/base/Color.h"
#include "engine/render/Image.h"

namespace engine {

// A TrueType font opened at one pixel size, able to measure and draw one line of UTF-8
// text. Characters the font lacks are drawn as its missing glyph.
class RasterFont {
public:
    virtual ~RasterFont() = default;

    // Height of one line of glyphs (ascent plus descent), in pixels.
    virtual int lineHeight() const = 0;
    // Recommended distance between the tops of two lines, in pixels.
    virtual int lineSpacing() const = 0;
    // Advance width of the line, without outline, in pixels (0 for empty text).
    virtual int measure(std::string_view utf8) const = 0;
    // The line in `color` with straight alpha, measure(utf8) + 2 * outlineWidth wide and
    // lineHeight() + 2 * outlineWidth high. With an outline width above 0 the glyphs are
    // drawn over their outline, which is `outlineColor` and outlineWidth pixels thick.
    // Empty text gives an empty image.
    virtual Image render(std::string_view utf8, Color4B color, int outlineWidth,
                         Color4B outlineColor) = 0;
};

}  // namespace engine
