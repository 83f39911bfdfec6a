#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// A bitmap font in the AngelCode BMFont text format: "info", "common", "page", "chars",
// "char", "kernings" and "kerning" lines of key=value pairs (values quoted when they hold
// spaces). Glyph pictures sit on one or more page pictures named relative to the font file.
class BitmapFont final : public Ref {
public:
    // The largest magnitude of a glyph's place, size, offsets and advance, of a kerning amount
    // and of the line height and base, in pixels: a glyph lies on a page picture, which is at
    // most PictureHeader::kMaxSide pixels a side. A font with a larger number is refused.
    static constexpr int kMaxMetric = 8192;

    // Where a character's picture is on its page and how it sits on the line, in pixels with
    // y down from the top of the line.
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;
        int xOffset = 0, yOffset = 0, xAdvance = 0;
        int page = 0;
    };

    // Reads the font from the text of a file; null (not retained, not autoreleased: the
    // caller owns the one reference) with *problem set when the text is not a usable font.
    // `fontFile` is the name the font was found under; page names are taken relative to its
    // folder.
    static BitmapFont* parse(std::string_view text, const std::string& fontFile,
                             std::string* problem);

    const std::string& face() const { return face_; }
    int size() const { return size_; }
    int lineHeight() const { return lineHeight_; }
    int base() const { return base_; }
    // The page pictures by page id, as names for the file search path.
    const std::vector<std::string>& pageFiles() const { return pageFiles_; }
    size_t glyphCount() const { return glyphs_.size(); }

    // Null when the font has no such character.
    const Glyph* glyph(char32_t character) const;
    // Extra advance between the two characters (0 without a kerning pair).
    int kerning(char32_t first, char32_t second) const;

    // Walks one line of UTF-8 text: calls `place` for each glyph the font has with the pen
    // position (left edge of the glyph's advance) and returns the width of the line, the sum
    // of advances and kernings. Characters the font lacks are skipped. However long the line,
    // the pen stays within half the int range, so pen + offset never overflows.
    using GlyphVisitor = std::function<void(const Glyph& glyph, int penX)>;
    int layLine(std::string_view utf8, const GlyphVisitor& place = nullptr) const;

private:
    BitmapFont() = default;
    // Takes in line `lineNumber` (from 1) of the file; false with *problem set (without the
    // line number) when it is not usable. `folder` prefixes page names.
    bool readLine(std::string_view text, int lineNumber, const std::string& folder,
                  bool* seenCommon, int* declaredPages, std::string* problem);
    // Whether every glyph's page is named by a page line; false with *problem set.
    bool glyphsHavePages(std::string* problem) const;
    static uint64_t pairKey(char32_t first, char32_t second) {
        return (static_cast<uint64_t>(first) << 32) | second;
    }

    std::string face_;
    int size_ = 0;
    int lineHeight_ = 0;
    int base_ = 0;
    std::vector<std::string> pageFiles_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::unordered_map<uint64_t, int> kernings_;
};

}  // namespace engine
