/*
 * Turns text and a font into textured quads for a scene node. The factories fill in the fields and
 * lay out once; later changes to text, box, alignment, size or outline lay out again, which breaks
 * the lines, sets the content size and, for bitmap fonts, places a quad per glyph. TrueType text
 * gets only its rectangle and a dirty flag there; its pixels wait for the next draw, which knows
 * the output scale and makes either one picture or quads into a shared glyph atlas. Layout stays
 * in design units, so a new scale redraws the text without moving anything.
 */
#include "engine/scene/Label.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/Platform.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/ImageBlender.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/BitmapFontCache.h"
#include "engine/scene/LineBreaker.h"
#include "engine/scene/TextureCache.h"
#include "engine/Stage.h"
#include "engine/View.h"

namespace engine {
namespace {

const char* const kSystemRegular = "fonts/LiberationSans-Regular.ttf";
const char* const kSystemBold = "fonts/LiberationSans-Bold.ttf";

// Only `text` is lowered, so `lowerWord` must be lower case already. A match inside a longer word
// counts too: "DemiBold" mentions "bold".
bool mentions(const std::string& text, const std::string& lowerWord) {
    std::string lower = text;
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // signed char gives to UTF-8 bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find(lowerWord) != std::string::npos;
}

// Product of two channels where 255 stands for one, rounded to the nearest: 255 leaves the other
// value unchanged, and 128 by 128 gives 16511 / 255 = 64.
uint8_t multiply(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((a * b + 127) / 255);
}

// The pixel scale text is drawn at now.
float outputScale() {
    const View* view = Stage::instance()->view();
    return view ? view->pixelScale() : 1;
}

// Design units to whole pixels, halves rounded away from zero: 13 units at scale 1.5 are 19.5, so
// 20 pixels.
int scaled(float units, float scale) {
    return static_cast<int>(std::lround(units * scale));
}

// The four corners of `d` (node space) through `transform`, mapped to `s` in a texture of
// `tw` x `th` pixels.
void addTexturedQuad(RenderQueue& queue, const DeviceTexture* texture, const Affine& transform,
                     const Rect& d, const Rect& s, float tw, float th, Color4B tint) {
    const Vec2 corners[4] = {
        {d.minX(), d.minY()}, {d.maxX(), d.minY()}, {d.minX(), d.maxY()}, {d.maxX(), d.maxY()}};
    const float u[4] = {s.minX() / tw, s.maxX() / tw, s.minX() / tw, s.maxX() / tw};
    // Node space has y up and texture pixels have y down, so the quad's bottom corners take the
    // source's maxY. A source from y 10 to 30 in a 100 pixel texture gives v 0.3 at the bottom and
    // 0.1 at the top.
    const float v[4] = {s.maxY() / th, s.maxY() / th, s.minY() / th, s.minY() / th};
    Vertex out[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = transform.apply(corners[i]);
        out[i] = Vertex{p.x, p.y, tint.r, tint.g, tint.b, tint.a, u[i], v[i]};
    }
    queue.addQuad(texture, BlendMode::Normal, out);
}

}  // namespace

Label::Label() = default;
Label::~Label() = default;

// `setUp` writes the fields directly instead of through the setters, so a new label is laid out
// once, after its font and text are both in place.
Label* Label::build(const std::function<void(Label*)>& setUp) {
    Label* label = engine::create<Label>(&Label::init);
    if (!label)
        return nullptr;
    setUp(label);
    label->layOut();
    return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            Size dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return build([&](Label* label) {
        label->text_ = text;
        label->dimensions_ = dimensions;
        label->hAlignment_ = hAlignment;
        label->vAlignment_ = vAlignment;
        label->loadTrueType(fontFile, fontSize);
    });
}

Label* Label::createWithBMFont(const std::string& fontFile, const std::string& text,
                               TextHAlignment hAlignment, float maxLineWidth, Vec2 imageOffset) {
    return build([&](Label* label) {
        label->text_ = text;
        // A zero height makes the box follow the text, so vertical alignment has no room to act in
        // until setDimensions gives a height.
        label->dimensions_ = Size(std::max(0.0f, maxLineWidth), 0);
        label->hAlignment_ = hAlignment;
        label->imageOffset_ = imageOffset;
        label->loadBitmapFont(fontFile);
    });
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& family,
                                   float fontSize, Size dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
    return createWithTTF(text, systemFontFile(family), fontSize, dimensions, hAlignment,
                         vAlignment);
}

std::string Label::systemFontFile(const std::string& family) {
    return mentions(family, "bold") ? kSystemBold : kSystemRegular;
}

bool Label::init() {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void Label::loadTrueType(const std::string& fontFile, float fontSize) {
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    // Both open fonts and the bytes belong to the previous file or size. Dropping them first means
    // that each early return below leaves no font, which layOut treats as a label without text.
    rasterFont_.reset();
    scaledFont_.reset();
    scaledFontScale_ = 0;
    fontBytes_.clear();
    Platform* platform = Platform::current();
    FontRasterizer* rasterizer = platform ? platform->fontRasterizer() : nullptr;
    if (!rasterizer) {
        Log::writef("Cannot load font \"%s\": this platform draws no TrueType text",
                    fontFile.c_str());
        return;
    }
    std::string error;
    auto bytes = FileUtils::instance().readBytes(fontFile, &error);
    if (!bytes) {
        Log::writef("Cannot load font: %s", error.c_str());
        return;
    }
    // Copied before the move below empties `bytes`; fontAtScale opens the other pixel sizes from
    // this copy without reading the file again.
    fontBytes_ = *bytes;
    // The layout font has a whole pixel size while fontSize_ keeps the fraction: 17.6 opens at 18,
    // but at scale 2 fontAtScale opens 35 (from 35.2), not 36. Scaled metrics may therefore differ
    // slightly from the layout's.
    rasterFont_ =
        rasterizer->openFont(std::move(*bytes), static_cast<int>(std::lround(fontSize)), &error);
    if (!rasterFont_) {
        Log::writef("Cannot load font \"%s\": %s", fontFile.c_str(), error.c_str());
        fontBytes_.clear();
    }
}

void Label::loadBitmapFont(const std::string& fontFile) {
    fontFile_ = fontFile;
    // Set before the font is looked up, so a label whose font failed to load still counts as a
    // bitmap label and setFontSize leaves it alone.
    bitmapKind_ = true;
    bitmapFont_ = BitmapFontCache::instance().fontForFile(fontFile);
    pages_.clear();
    if (!bitmapFont_)
        return;
    TextureCache& textures = Stage::instance()->textureCache();
    // Glyphs refer to pages by index, so a page that fails to load must still take its place in
    // pages_, or later glyphs would draw from the wrong picture.
    for (const std::string& page : bitmapFont_->pageFiles()) {
        Texture* texture = textures.addImage(page);
        // A page that cannot be loaded shows as magenta glyph boxes.
        pages_.push_back(texture ? Page{texture, false} : Page{textures.placeholder(), true});
    }
}

void Label::setString(const std::string& text) {
    if (text == text_)
        return;
    text_ = text;
    layOut();
}

void Label::setTextColor(Color4B color) {
    if (color == textColor_)
        return;
    textColor_ = color;
    // Colour changes no metrics, so the layout stands and only the pixels are made again. Bitmap
    // labels need no flag: renderGlyphs reads textColor_ at each draw.
    textDirty_ = true;
}

void Label::enableOutline(Color4B color, int width) {
    // Clamped before the comparison, so a negative width on a label without an outline counts as
    // no change.
    width = std::max(0, width);
    if (color == outlineColor_ && width == outlineWidth_)
        return;
    outlineColor_ = color;
    outlineWidth_ = width;
    // The outline is part of each measured line, so a new width can move line breaks and the
    // content size. A change of colour alone also comes through here, which marks the picture for
    // redrawing.
    layOut();
}

void Label::setDrawsFromGlyphAtlas(bool fromAtlas) {
    if (fromAtlas == fromAtlas_)
        return;
    fromAtlas_ = fromAtlas;
    // The metrics stay the same; laying out again drops the current picture or quads and makes the
    // next draw choose its way afresh.
    layOut();
}

void Label::setAlignment(TextHAlignment hAlignment) {
    setAlignment(hAlignment, vAlignment_);
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (hAlignment == hAlignment_ && vAlignment == vAlignment_)
        return;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    layOut();
}

void Label::setDimensions(float width, float height) {
    // Negative sides become 0, the value that means the side follows the text.
    const Size box(std::max(0.0f, width), std::max(0.0f, height));
    if (box == dimensions_)
        return;
    dimensions_ = box;
    layOut();
}

void Label::setFontSize(float size) {
    // Even a label whose font failed to load tries its file again when the size changes.
    if (bitmapKind_ || size == fontSize_)
        return;
    loadTrueType(fontFile_, size);
    layOut();
}

float Label::alignX(float room, float width) const {
    switch (hAlignment_) {
        case TextHAlignment::Left:
            return 0;
        case TextHAlignment::Center:
            // Floored to keep text on whole units: 50 wide in 101 starts at 25, not 25.5.
            // Something wider than the room gets a negative offset and sticks out on both sides.
            return std::floor((room - width) / 2);
        case TextHAlignment::Right:
            return room - width;
    }
    return 0;
}

// Rebuilds all that follows from the text, font and box, and makes no pixels. Old results are
// cleared first, so a label without a font ends up with no lines and nothing to draw. atlas_ is
// left alone: drawText lets go of it once the new text is placed.
void Label::layOut() {
    lines_.clear();
    lineWidths_.clear();
    glyphQuads_.clear();
    textRect_ = Rect();
    textTexture_.reset();
    // 0 means not drawn since this layout; draw then relies on textDirty_ alone.
    textScale_ = 0;
    atlasQuads_.clear();
    textDirty_ = false;
    if (bitmapFont_) {
        layOutBitmap();
    } else if (rasterFont_) {
        layOutTrueType();
    } else {
        setContentSize(dimensions_);
    }
}

void Label::layOutTrueType() {
    const float outline = static_cast<float>(outlineWidth_);
    RasterFont& font = *rasterFont_;
    const auto measure = [&](std::string_view line) {
        return static_cast<float>(font.measure(line)) + 2 * outline;
    };
    lines_ = LineBreaker::breakLines(text_, dimensions_.width, measure);
    float blockWidth = 0;
    for (const std::string& line : lines_) {
        lineWidths_.push_back(measure(line));
        blockWidth = std::max(blockWidth, lineWidths_.back());
    }
    // Line spacing lies between line tops and the last line adds its full height: 3 lines with
    // spacing 20, height 24 and outline 2 make 40 + 24 + 4 = 68. The empty case is split off
    // because size() - 1 would wrap around.
    const float blockHeight =
        lines_.empty()
            ? 0
            : static_cast<float>((lines_.size() - 1) * font.lineSpacing() + font.lineHeight()) +
                  2 * outline;
    const Size content(dimensions_.width > 0 ? dimensions_.width : blockWidth,
                       dimensions_.height > 0 ? dimensions_.height : blockHeight);
    setContentSize(content);

    // y is the bottom edge of the text block. A block of 68 in a box of 100 sits at 32 for Top, 16
    // for Center and 0 for Bottom.
    float y = 0;
    switch (vAlignment_) {
        case TextVAlignment::Top:
            y = content.height - blockHeight;
            break;
        case TextVAlignment::Center:
            y = std::floor((content.height - blockHeight) / 2);
            break;
        case TextVAlignment::Bottom:
            y = 0;
            break;
    }
    // The block is aligned in the box here, and each line in the block when it is drawn. Centred,
    // a block of 100 in a box of 200 starts at 50 and a line of 60 starts 20 further in, at 70,
    // just as if centred in the box itself.
    textRect_ = Rect(alignX(content.width, blockWidth), y, blockWidth, blockHeight);
    // Text without area is never marked, so draw makes no picture for it.
    textDirty_ = blockWidth > 0 && blockHeight > 0;
}

void Label::layOutBitmap() {
    const BitmapFont& font = *bitmapFont_;
    lines_ = LineBreaker::breakLines(text_, dimensions_.width, [&](std::string_view line) {
        return static_cast<float>(font.layLine(line));
    });
    float blockWidth = 0;
    for (const std::string& line : lines_) {
        lineWidths_.push_back(static_cast<float>(font.layLine(line)));
        blockWidth = std::max(blockWidth, lineWidths_.back());
    }
    const float lineHeight = static_cast<float>(font.lineHeight());
    const float blockHeight = lineHeight * static_cast<float>(lines_.size());
    const Size content(dimensions_.width > 0 ? dimensions_.width : blockWidth,
                       dimensions_.height > 0 ? dimensions_.height : blockHeight);
    setContentSize(content);

    // Here the top edge of the block is sought, as lines are placed downwards from it: 60 of text
    // in a box of 100 has its top at 100, 80 or 60.
    float top = 0;
    switch (vAlignment_) {
        case TextVAlignment::Top:
            top = content.height;
            break;
        case TextVAlignment::Center:
            top = std::floor((content.height + blockHeight) / 2);
            break;
        case TextVAlignment::Bottom:
            top = blockHeight;
            break;
    }
    for (size_t i = 0; i < lines_.size(); ++i) {
        const float lineTop = top - lineHeight * static_cast<float>(i) + imageOffset_.y;
        const float left = alignX(content.width, lineWidths_[i]) + imageOffset_.x;
        font.layLine(lines_[i], [&](const BitmapFont::Glyph& g, int pen) {
            // Glyphs without area, as a space often is, need no quad.
            if (g.width == 0 || g.height == 0)
                return;
            const float x = left + static_cast<float>(pen + g.xOffset);
            // yOffset counts down from the line's top, while a node rectangle starts at its bottom
            // edge: with the line's top at 80, an offset of 4 and a height of 12, the glyph spans
            // 64 to 76.
            const float glyphTop = lineTop - static_cast<float>(g.yOffset);
            glyphQuads_.push_back(
                GlyphQuad{Rect(x, glyphTop - static_cast<float>(g.height),
                               static_cast<float>(g.width), static_cast<float>(g.height)),
                          Rect(static_cast<float>(g.x), static_cast<float>(g.y),
                               static_cast<float>(g.width), static_cast<float>(g.height)),
                          g.page});
        });
    }
}

// Keeps one scaled font besides the design-size one, so going back and forth between two scales
// other than 1 opens the font each time. The pointer stays owned by the label and is valid until
// the next call with another scale or the next loadTrueType.
RasterFont* Label::fontAtScale(float scale) {
    if (scale == 1 || !rasterFont_)
        return rasterFont_.get();
    if (scaledFont_ && scaledFontScale_ == scale)
        return scaledFont_.get();
    scaledFont_.reset();
    scaledFontScale_ = scale;
    Platform* platform = Platform::current();
    FontRasterizer* rasterizer = platform ? platform->fontRasterizer() : nullptr;
    const int pixelSize = std::max(1, scaled(fontSize_, scale));
    std::string error;
    if (rasterizer)
        scaledFont_ = rasterizer->openFont(fontBytes_, pixelSize, &error);
    if (!scaledFont_)
        Log::writef("Cannot load font \"%s\" at %d pixels: %s", fontFile_.c_str(), pixelSize,
                    error.c_str());
    return scaledFont_.get();
}

void Label::drawText(float scale) {
    // The flag and textScale_ are settled before anything can fail, so a font that cannot be
    // opened is not tried again at every frame, only after a change of text or scale.
    textDirty_ = false;
    textTexture_.reset();
    atlasQuads_.clear();
    // Held until the text is placed again: most often from the same atlas.
    const std::shared_ptr<GlyphAtlas> previous = std::move(atlas_);
    textScale_ = scale;
    View* view = Stage::instance()->view();
    if (!view || !rasterFont_)
        return;
    // The move above left atlas_ null, and it is set again only when an atlas is found; renderText
    // takes a non-null atlas_ as the sign to draw quads instead of the picture.
    if (fromAtlas_ && placeAtlasGlyphs(scale))
        return;
    RasterFont* font = fontAtScale(scale);
    if (!font)
        return;
    const int outline =
        scale == 1 ? outlineWidth_ : scaled(static_cast<float>(outlineWidth_), scale);
    const float spacing = static_cast<float>(rasterFont_->lineSpacing());
    std::vector<Image> lines;
    std::vector<Vec2> places;
    int width = scaled(textRect_.size.width, scale);
    int height = scaled(textRect_.size.height, scale);
    // Lines are rendered before the block exists, because their real sizes decide how large it
    // must be. Positions are pixels from the block's top left corner, y down.
    for (size_t i = 0; i < lines_.size(); ++i) {
        lines.push_back(font->render(lines_[i], textColor_, outline, outlineColor_));
        const int x = scaled(alignX(textRect_.size.width, lineWidths_[i]), scale);
        // Rounding the whole distance keeps errors from adding up: spacing 19 at scale 1.5 puts
        // lines at 0, 29 and 57, where adding a rounded 29 twice would reach 58.
        const int y = scaled(static_cast<float>(i) * spacing, scale);
        places.emplace_back(static_cast<float>(x), static_cast<float>(y));
        // A font drawn larger may come out a pixel wider than its design size times the scale.
        width = std::max(width, x + lines.back().width);
        height = std::max(height, y + lines.back().height);
    }
    Image block = ImageBlender::transparent(width, height);
    if (block.empty())
        return;
    for (size_t i = 0; i < lines.size(); ++i)
        ImageBlender::drawOver(block, lines[i], static_cast<int>(places[i].x),
                               static_cast<int>(places[i].y));
    textTexture_ = Texture::create(view->device().createTexture(block), "label:" + fontFile_);
}

bool Label::placeAtlasGlyphs(float scale) {
    // One character outside the atlas sends the whole text back to drawText's single picture; the
    // two ways are not mixed within a label.
    if (!std::all_of(lines_.begin(), lines_.end(),
                     [](const std::string& line) { return GlyphAtlas::covers(line); }))
        return false;
    RasterFont* font = fontAtScale(scale);
    if (!font)
        return false;
    // Text colour and outline are part of the style, so they are in the atlas pixels and
    // renderText adds only the node's tint.
    GlyphAtlas::Style style{
        fontFile_, std::max(1, scaled(fontSize_, scale)), textColor_,
        scale == 1 ? outlineWidth_ : scaled(static_cast<float>(outlineWidth_), scale),
        outlineColor_};
    atlas_ = GlyphAtlas::shared(style, *font);
    if (!atlas_)
        return false;
    const float spacing = static_cast<float>(rasterFont_->lineSpacing());
    for (size_t i = 0; i < lines_.size(); ++i) {
        const std::string& line = lines_[i];
        const float left = textRect_.minX() + alignX(textRect_.size.width, lineWidths_[i]);
        const float top = textRect_.maxY() - static_cast<float>(i) * spacing;
        for (size_t k = 0; k < line.size(); ++k) {
            if (line[k] == ' ')
                continue;
            // Pen positions from the design-size font, kerning included, as the whole line.
            const float x = left + static_cast<float>(rasterFont_->measure(line.substr(0, k)));
            const Rect& source = atlas_->source(line[k]);
            // Atlas pixels go back to design units: a glyph 30 pixels high at scale 1.5 covers 20
            // units, hung from the top of its line.
            const Size size(source.size.width / scale, source.size.height / scale);
            atlasQuads_.push_back(
                GlyphQuad{Rect(x, top - size.height, size.width, size.height), source, 0});
        }
    }
    return true;
}

void Label::draw(RenderQueue& queue, const Affine& transform) {
    if (bitmapFont_) {
        renderGlyphs(queue, transform);
        return;
    }
    const float scale = outputScale();
    // A new scale matters only for text already drawn. Empty text keeps textScale_ at 0 and its
    // flag clear, so it never gets here.
    if (textDirty_ || (textScale_ != 0 && textScale_ != scale))
        drawText(scale);
    if (textTexture_ || atlas_)
        renderText(queue, transform);
}

void Label::renderText(RenderQueue& queue, const Affine& transform) {
    const Color3B tint = color();
    // The text colour is already in the pixels; multiplying by it again would darken the text.
    const Color4B shade{tint.r, tint.g, tint.b, displayedOpacity()};
    if (atlas_) {
        const Texture& sheet = *atlas_->texture();
        const auto tw = static_cast<float>(sheet.pixelsWide());
        const auto th = static_cast<float>(sheet.pixelsHigh());
        for (const GlyphQuad& quad : atlasQuads_)
            addTexturedQuad(queue, sheet.deviceTexture(), transform, quad.rect, quad.source, tw, th,
                            shade);
        return;
    }
    const auto tw = static_cast<float>(textTexture_->pixelsWide());
    const auto th = static_cast<float>(textTexture_->pixelsHigh());
    // The picture at its pixel size over the scale, from the text box's top left corner.
    const Rect d(textRect_.minX(), textRect_.maxY() - th / textScale_, tw / textScale_,
                 th / textScale_);
    addTexturedQuad(queue, textTexture_->deviceTexture(), transform, d, Rect(0, 0, tw, th), tw, th,
                    shade);
}

void Label::renderGlyphs(RenderQueue& queue, const Affine& transform) {
    const Color3B tint = color();
    // Page pictures carry no text colour, so it is multiplied in here together with the node's
    // tint, and a colour change needs no new layout.
    const uint8_t r = multiply(tint.r, textColor_.r);
    const uint8_t g = multiply(tint.g, textColor_.g);
    const uint8_t b = multiply(tint.b, textColor_.b);
    const uint8_t a = multiply(displayedOpacity(), textColor_.a);
    for (const GlyphQuad& quad : glyphQuads_) {
        if (quad.page >= static_cast<int>(pages_.size()) || !pages_[quad.page].texture)
            continue;
        const Page& page = pages_[quad.page];
        // Glyph rectangles are in the font file's units, whatever the page's art set.
        const Size pageSize = page.texture->contentSize();
        const float tw = pageSize.width;
        const float th = pageSize.height;
        // A placeholder has no glyphs at the font's coordinates, so its whole picture fills each
        // glyph's rectangle.
        const Rect s = page.missing ? Rect(0, 0, tw, th) : quad.source;
        addTexturedQuad(queue, page.texture->deviceTexture(), transform, quad.rect, s, tw, th,
                        Color4B{r, g, b, a});
    }
}

}  // namespace engine
