/*
 * Starts SDL_ttf once for the rasterizer's lifetime and passes font bytes on to SdlRasterFont; if
 * the start failed, openFont refuses every font.
 */
#include "engine/platform/sdl/SdlFontRasterizer.h"

#include <SDL_ttf.h>

#include "engine/base/Log.h"
#include "engine/platform/sdl/SdlRasterFont.h"

namespace engine {

SdlFontRasterizer::SdlFontRasterizer() {
    initialised_ = TTF_Init() == 0;
    if (!initialised_)
        Log::writef("Cannot start the TrueType renderer: %s", TTF_GetError());
}

SdlFontRasterizer::~SdlFontRasterizer() {
    // SDL_ttf counts its starts, so only a successful TTF_Init may be paired with a TTF_Quit.
    if (initialised_)
        TTF_Quit();
}

std::unique_ptr<RasterFont> SdlFontRasterizer::openFont(std::vector<uint8_t> bytes, int pixelSize,
                                                        std::string* error) {
    if (!initialised_) {
        if (error)
            *error = "the TrueType renderer is not available";
        return nullptr;
    }
    return SdlRasterFont::open(std::move(bytes), pixelSize, error);
}

}  // namespace engine
