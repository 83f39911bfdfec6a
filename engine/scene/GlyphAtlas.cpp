#include "engine/scene/GlyphAtlas.h"

#include <algorithm>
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
constexpr int kGlyphsPerRow = 16;

using Key = std::tuple<std::string, int, uint32_t, int, uint32_t>;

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
    int cellWidth = 1, cellHeight = 1;
    for (char c = kFirst; c <= kLast; ++c) {
        glyphs.push_back(
            font.render(std::string(1, c), style.color, style.outlineWidth, style.outlineColor));
        cellWidth = std::max(cellWidth, glyphs.back().width);
        cellHeight = std::max(cellHeight, glyphs.back().height);
    }
    cellWidth += kGap;
    cellHeight += kGap;
    const int count = static_cast<int>(glyphs.size());
    const int rows = (count + kGlyphsPerRow - 1) / kGlyphsPerRow;
    Image sheet = ImageBlender::transparent(kGlyphsPerRow * cellWidth, rows * cellHeight);
    Sources sources;
    for (int i = 0; i < count; ++i) {
        const int x = (i % kGlyphsPerRow) * cellWidth;
        const int y = (i / kGlyphsPerRow) * cellHeight;
        ImageBlender::drawOver(sheet, glyphs[i], x, y);
        sources[i] =
            Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(glyphs[i].width),
                 static_cast<float>(glyphs[i].height));
    }
    RefPtr<Texture> texture =
        Texture::create(view->device().createTexture(sheet),
                        "glyphs:" + style.fontFile + "@" + std::to_string(style.pixelSize));
    auto atlas = std::make_shared<GlyphAtlas>(std::move(texture), sources);
    held[key] = atlas;
    return atlas;
}

}  // namespace engine
