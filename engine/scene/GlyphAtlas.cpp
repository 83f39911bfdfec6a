/*
 * Builds one texture holding a glyph for each character from kFirst to kLast and shares it between
 * callers with an equal style. The registry holds weak pointers, so an atlas dies with its last
 * user and is drawn again on the next request. A first request renders the glyphs, packs them into
 * rows, copies them onto one sheet and uploads it.
 */
#include "engine/scene/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "engine/render/ImageBlender.h"
#include "engine/render/RasterFont.h"
#include "engine/render/RenderDevice.h"
#include "engine/Stage.h"
#include "engine/View.h"

namespace engine {
namespace {

// Transparent pixels around each glyph, so that filtering never reaches a neighbour.
constexpr int kGap = 2;

using Key = std::tuple<std::string, int, uint32_t, int, uint32_t>;

// Turns a colour into one integer that can be ordered in the map key: 1, 2, 3, 4 becomes
// 0x01020304.
uint32_t packed(Color4B c) {
    return static_cast<uint32_t>(c.r) << 24 | static_cast<uint32_t>(c.g) << 16 |
           static_cast<uint32_t>(c.b) << 8 | c.a;
}

std::map<Key, std::weak_ptr<GlyphAtlas>>& atlases() {
    static std::map<Key, std::weak_ptr<GlyphAtlas>> held;
    return held;
}

}  // namespace

bool GlyphAtlas::covers(const std::string& text) {
    // Bytes of multi-byte UTF-8 characters fall outside the range whether char is signed or not;
    // an empty text counts as covered.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= kFirst && c <= kLast; });
}

std::shared_ptr<GlyphAtlas> GlyphAtlas::shared(const Style& style, RasterFont& font) {
    const Key key{style.fontFile, style.pixelSize, packed(style.color), style.outlineWidth,
                  packed(style.outlineColor)};
    auto& held = atlases();
    if (auto atlas = held[key].lock())
        return atlas;
    View* view = Stage::instance()->view();
    if (!view)
        return nullptr;

    std::vector<Image> glyphs;
    int64_t area = 0;
    // Glyph i belongs to character kFirst + i, the order source() relies on.
    for (char c = kFirst; c <= kLast; ++c) {
        glyphs.push_back(
            font.render(std::string(1, c), style.color, style.outlineWidth, style.outlineColor));
        area += static_cast<int64_t>(glyphs.back().width + kGap) * (glyphs.back().height + kGap);
    }
    // Rows of glyphs as they come, about as wide as the sheet is high.
    const int rowWidth = std::max(64, static_cast<int>(std::sqrt(static_cast<double>(area))));
    Sources sources;
    int x = 0, y = 0, rowHeight = 0, width = 0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        // With rowWidth 64 and glyphs 30 wide, two fit at x 0 and 32; the third would end at 94
        // and wraps. Testing x > 0 lets a glyph wider than the row stand alone without leaving an
        // empty row before it.
        if (x > 0 && x + glyphs[i].width > rowWidth) {
            x = 0;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        sources[i] =
            Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(glyphs[i].width),
                 static_cast<float>(glyphs[i].height));
        x += glyphs[i].width + kGap;
        width = std::max(width, x);
        rowHeight = std::max(rowHeight, glyphs[i].height);
    }
    Image sheet = ImageBlender::transparent(width, y + rowHeight);
    for (size_t i = 0; i < glyphs.size(); ++i)
        ImageBlender::drawOver(sheet, glyphs[i], static_cast<int>(sources[i].minX()),
                               static_cast<int>(sources[i].minY()));
    RefPtr<Texture> texture =
        Texture::create(view->device().createTexture(sheet),
                        "glyphs:" + style.fontFile + "@" + std::to_string(style.pixelSize));
    auto atlas = std::make_shared<GlyphAtlas>(std::move(texture), sources);
    held[key] = atlas;
    return atlas;
}

}  // namespace engine
