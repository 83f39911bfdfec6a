// Feeds arbitrary text to the BMFont reader. A refused font must say why; an accepted one must
// name its pages below the font's folder and lay out any line without overflow or a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/scene/BitmapFont.h"

namespace {

// Every printable ASCII character twice, and a few beyond ASCII, so kerning pairs repeat.
std::string sampleLine() {
    std::string line;
    for (int round = 0; round < 2; ++round) {
        for (char c = ' '; c <= '~'; ++c) {
            line += c;
        }
    }
    return line + "\xC3\xA4\xC3\xB6\xE2\x82\xAC\xF0\x9F\x8D\x8E";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string kLine = sampleLine();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    engine::BitmapFont* font = engine::BitmapFont::parse(text, "fonts/fuzz.fnt", &problem);
    if (!font) {
        if (problem.empty()) {
            std::fprintf(stderr, "a refused font must say why\n");
            std::abort();
        }
        return 0;
    }
    for (const std::string& page : font->pageFiles()) {
        if (!page.empty() && page.rfind("fonts/", 0) != 0) {
            std::fprintf(stderr, "page %s is not named relative to the font\n", page.c_str());
            std::abort();
        }
    }
    int glyphs = 0;
    font->layLine(kLine, [&](const engine::BitmapFont::Glyph& glyph, int) {
        if (glyph.width < 0 || glyph.height < 0) {
            std::fprintf(stderr, "a glyph of negative size was accepted\n");
            std::abort();
        }
        ++glyphs;
    });
    font->release();
    return 0;
}
