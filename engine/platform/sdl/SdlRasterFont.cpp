/*
 * Draws single lines of text with SDL_ttf into RGBA images. open() starts the library and opens
 * the font over bytes in memory, and the object then owns both until its destructor. render()
 * sizes its canvas from measure() and lineHeight(), then layers what renderGlyphs() returns. The
 * outline width is state of the font itself, so render() sets it back to 0 before anything else
 * uses the font.
 */
#include "engine/platform/sdl/SdlRasterFont.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "engine/render/ImageBlender.h"

namespace engine {

std::unique_ptr<SdlRasterFont> SdlRasterFont::open(std::vector<uint8_t> bytes, int pixelSize,
                                                   std::string* error) {
    if (pixelSize <= 0) {
        if (error)
            *error = "font size " + std::to_string(pixelSize) + " is not positive";
        return nullptr;
    }
    if (bytes.empty()) {
        if (error)
            *error = "the file is empty";
        return nullptr;
    }
    // Holds the library for as long as the font lives; released in the destructor.
    if (TTF_Init() != 0) {
        if (error)
            *error = TTF_GetError();
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 gives the stream to SDL_ttf, which closes it even when opening fails.
    TTF_Font* font = source ? TTF_OpenFontRW(source, 1, pixelSize) : nullptr;
    if (!font) {
        if (error)
            *error = std::string("not a usable TrueType font (") + TTF_GetError() + ")";
        // SDL_ttf counts its starts, so this takes back only the one above and other open fonts
        // keep working.
        TTF_Quit();
        return nullptr;
    }
    // The vector's buffer does not move with the vector, so the source stays valid.
    return std::unique_ptr<SdlRasterFont>(new SdlRasterFont(std::move(bytes), font));
}

SdlRasterFont::SdlRasterFont(std::vector<uint8_t> bytes, TTF_Font* font)
    : bytes_(std::move(bytes)), font_(font) {}

SdlRasterFont::~SdlRasterFont() {
    // The font goes before the library, and before bytes_, which is destroyed only after this
    // body.
    TTF_CloseFont(font_);
    TTF_Quit();
}

int SdlRasterFont::lineHeight() const {
    return TTF_FontHeight(font_);
}

int SdlRasterFont::lineSpacing() const {
    return TTF_FontLineSkip(font_);
}

int SdlRasterFont::measure(std::string_view utf8) const {
    if (utf8.empty())
        return 0;
    // A string_view need not end in a null, which SDL_ttf's C string needs.
    const std::string text(utf8);
    int width = 0, height = 0;
    if (TTF_SizeUTF8(font_, text.c_str(), &width, &height) != 0)
        return 0;
    return width;
}

Image SdlRasterFont::renderGlyphs(const std::string& text, Color4B color) {
    Image image;
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!drawn)
        return image;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    if (!rgba)
        return image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < image.height; ++y) {
        // Rows are stepped by pitch because SDL may pad them, while the image's rows are packed.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        uint8_t* out = &image.pixels[static_cast<size_t>(y) * image.width * 4];
        for (int x = 0; x < image.width; ++x) {
            // The glyphs come white with coverage in alpha; colour them here.
            out[x * 4 + 0] = color.r;
            out[x * 4 + 1] = color.g;
            out[x * 4 + 2] = color.b;
            // Scales coverage by the colour's alpha, rounding to nearest: coverage 90 at alpha 200
            // is 18127 / 255 = 71, where plain division gives 70.
            out[x * 4 + 3] = static_cast<uint8_t>((row[x * 4 + 3] * color.a + 127) / 255);
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

Image SdlRasterFont::render(std::string_view utf8, Color4B color, int outlineWidth,
                            Color4B outlineColor) {
    const int width = measure(utf8);
    if (width <= 0)
        return {};
    const int outline = std::max(0, outlineWidth);
    const std::string text(utf8);
    // The outline adds its width on every side: a 100 x 20 line with outline 2 needs 104 x 24.
    Image line = ImageBlender::transparent(width + 2 * outline, lineHeight() + 2 * outline);
    if (outline > 0) {
        TTF_SetFontOutline(font_, outline);
        const Image ring = renderGlyphs(text, outlineColor);
        TTF_SetFontOutline(font_, 0);
        ImageBlender::drawOver(line, ring, 0, 0);
    }
    // Drawn after the ring so that the glyphs cover its middle, and shifted by the outline to sit
    // centred in it.
    ImageBlender::drawOver(line, renderGlyphs(text, color), outline, outline);
    return line;
}

}  // namespace engine
