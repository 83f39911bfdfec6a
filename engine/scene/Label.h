#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/BitmapFont.h"
#include "engine/scene/GlyphAtlas.h"
#include "engine/scene/Node.h"
#include "engine/scene/Texture.h"

namespace engine {

class RasterFont;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// A node that shows text, placed by its anchor point (the middle by default), in one of
// three kinds of font:
// - TrueType: a font file drawn at a size in design units, with a text colour and an
//   optional outline; the whole text becomes one picture, made again at the first draw
//   after the text, size, colours, box or alignment change.
// - System: a family name ("Arial", "Helvetica", any other) drawn with the bundled sans
//   of matching metrics, otherwise like TrueType.
// - Bitmap: an AngelCode BMFont text file; one quad per glyph from the font's pages, with
//   kerning and advances, lines the font's line height apart. Characters the font lacks
//   are skipped.
//
// Lines break at "\n". With a box (dimensions), the content size is the box, lines wider
// than its width wrap between words, and the text sits in it by the horizontal and vertical
// alignment; a zero width or height follows the text. Without a box the content size is
// that of the text, and lines align to the widest one.
//
// TrueType and system text is drawn at the window's pixel scale (View::pixelScale), so it
// is as sharp as the screen allows, and made again when that scale changes; the content
// size and everything else laid out stays in design units, the same at every scale.
//
// The factories never return null: a font that cannot be loaded gives one log line naming
// the file, and the label then shows nothing and behaves as if its text were empty.
class Label : public Node {
public:
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, Size dimensions = Size(),
                                TextHAlignment hAlignment = TextHAlignment::Left,
                                TextVAlignment vAlignment = TextVAlignment::Top);
    // maxLineWidth 0: no wrapping. imageOffset shifts the glyphs (x right, y up).
    static Label* createWithBMFont(const std::string& fontFile, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::Left,
                                   float maxLineWidth = 0, Vec2 imageOffset = Vec2());
    static Label* createWithSystemFont(const std::string& text, const std::string& family,
                                       float fontSize, Size dimensions = Size(),
                                       TextHAlignment hAlignment = TextHAlignment::Left,
                                       TextVAlignment vAlignment = TextVAlignment::Top);

    // The bundled font file a system family name is drawn with: the bold face for names
    // that say "Bold" ("Arial-BoldMT"), the regular one for every other name.
    static std::string systemFontFile(const std::string& family);

    ~Label() override;
    bool init() override;

    // Changing the text lays the label out again.
    void setString(const std::string& text);
    const std::string& string() const { return text_; }

    // Colour of the glyphs (opaque white by default). TrueType and system labels draw
    // their text in it; bitmap labels multiply their glyph pictures by it. setColor()
    // tints every kind on top of that.
    void setTextColor(Color4B color);
    Color4B textColor() const { return textColor_; }

    // An outline `width` units thick around each glyph (TrueType and system labels; a
    // bitmap font brings its own). A width of 0 or less removes it.
    void enableOutline(Color4B color, int width);
    void disableOutline() { enableOutline(outlineColor_, 0); }
    int outlineWidth() const { return outlineWidth_; }
    Color4B outlineColor() const { return outlineColor_; }

    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    TextHAlignment horizontalAlignment() const { return hAlignment_; }
    TextVAlignment verticalAlignment() const { return vAlignment_; }

    // The box the text sits in; a zero side follows the text.
    void setDimensions(float width, float height);
    Size dimensions() const { return dimensions_; }
    // The box width alone: lines wrap at it (0: no wrapping).
    void setMaxLineWidth(float width) { setDimensions(width, dimensions_.height); }
    float maxLineWidth() const { return dimensions_.width; }

    // The size of TrueType and system text, in design units; bitmap fonts have their own.
    void setFontSize(float size);
    float fontSize() const { return fontSize_; }
    const std::string& fontFile() const { return fontFile_; }

    // TrueType and system labels whose text changes often (a countdown): drawn glyph by glyph
    // from the font's GlyphAtlas at the pixel scale, so a change of text makes no texture.
    // Text with characters beyond printable ASCII is drawn as a whole picture all the same.
    void setDrawsFromGlyphAtlas(bool fromAtlas);
    bool drawsFromGlyphAtlas() const { return fromAtlas_; }

    // False when the font could not be loaded.
    bool hasFont() const { return rasterFont_ || bitmapFont_; }
    bool isBitmapFont() const { return bitmapKind_; }
    const BitmapFont* bitmapFont() const { return bitmapFont_.get(); }
    // The text as laid out, one entry per line.
    const std::vector<std::string>& lines() const { return lines_; }
    // Where the text's picture sits in the content box (TrueType and system labels).
    Rect textRect() const { return textRect_; }
    // The picture of a TrueType or system label's text, made at the first draw after a
    // change at the pixel scale of that draw; null before that, for empty text, for bitmap
    // labels and for text drawn from a glyph atlas.
    Texture* textTexture() const { return textTexture_.get(); }
    // The pixel scale the text was last drawn at (0 before the first draw).
    float textScale() const { return textScale_; }
    // One per glyph a bitmap label draws: where in the content box, and from which page.
    struct GlyphQuad {
        Rect rect;    // node space, y up
        Rect source;  // page pixels, y down
        int page = 0;
    };
    const std::vector<GlyphQuad>& glyphQuads() const { return glyphQuads_; }

    void draw(RenderQueue& queue, const Affine& transform) override;

protected:
    Label();
    friend class Creation;

private:
    static Label* build(const std::function<void(Label*)>& setUp);
    void loadTrueType(const std::string& fontFile, float fontSize);
    void loadBitmapFont(const std::string& fontFile);
    void layOut();
    void layOutTrueType();
    void layOutBitmap();
    // The font at `scale` times its design size; null if it cannot be opened.
    RasterFont* fontAtScale(float scale);
    void drawText(float scale);
    // Lays the glyph quads of an atlas-drawn text out at `scale`; false when it cannot be.
    bool placeAtlasGlyphs(float scale);
    void renderText(RenderQueue& queue, const Affine& transform);
    void renderGlyphs(RenderQueue& queue, const Affine& transform);
    // Offset of something `width` wide in `room` by the horizontal alignment.
    float alignX(float room, float width) const;

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 0;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::Left;
    TextVAlignment vAlignment_ = TextVAlignment::Top;
    Color4B textColor_;
    Color4B outlineColor_;
    int outlineWidth_ = 0;
    Vec2 imageOffset_;
    bool bitmapKind_ = false;

    std::unique_ptr<RasterFont> rasterFont_;  // at design size: the layout's metrics
    std::vector<uint8_t> fontBytes_;          // to open it at other sizes
    std::unique_ptr<RasterFont> scaledFont_;
    float scaledFontScale_ = 0;
    RefPtr<BitmapFont> bitmapFont_;
    struct Page {
        RefPtr<Texture> texture;
        bool missing = false;  // drawn whole, from the placeholder picture
    };
    std::vector<Page> pages_;

    std::vector<std::string> lines_;
    std::vector<float> lineWidths_;
    std::vector<GlyphQuad> glyphQuads_;
    Rect textRect_;
    RefPtr<Texture> textTexture_;
    float textScale_ = 0;
    bool textDirty_ = false;
    bool fromAtlas_ = false;
    std::shared_ptr<GlyphAtlas> atlas_;
    std::vector<GlyphQuad> atlasQuads_;
};

}  // namespace engine
