#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Texture.h"

namespace engine {

class RasterFont;

// The printable ASCII glyphs of one TrueType font at one pixel size, colour and outline,
// drawn once into one texture, so that text which changes often (a countdown) is drawn from
// it without making a texture per change. Shared by every label that asks for the same one.
class GlyphAtlas final {
public:
    static constexpr char kFirst = ' ';
    static constexpr char kLast = '~';
    using Sources = std::array<Rect, kLast - kFirst + 1>;

    struct Style {
        std::string fontFile;
        int pixelSize = 0;
        Color4B color;
        int outlineWidth = 0;  // pixels
        Color4B outlineColor;
    };

    // The atlas of `style`, drawn with `font` (opened at style.pixelSize) the first time it is
    // asked for while no label holds it; null when there is no view to draw on.
    static std::shared_ptr<GlyphAtlas> shared(const Style& style, RasterFont& font);

    // Whether every character of `text` has a glyph here.
    static bool covers(const std::string& text);
    // Where the glyph of `c` (covered) sits in the texture, in pixels, y down: the glyph as
    // RasterFont::render draws it, outline included.
    const Rect& source(char c) const { return sources_[c - kFirst]; }
    Texture* texture() const { return texture_.get(); }

    GlyphAtlas(RefPtr<Texture> texture, const Sources& sources)
        : texture_(std::move(texture)), sources_(sources) {}

private:
    RefPtr<Texture> texture_;
    Sources sources_;
};

}  // namespace engine
