/*
 * Moves pictures between files and Image, whose pixels are tightly packed RGBA bytes. savePng()
 * wraps the pixels in a surface and has SDL_image encode it; load() reads the whole file first,
 * decodes it from memory and converts whatever format came out to RGBA. Failures return false or
 * nothing and, when `error` is given, put the reason there.
 */
#include "engine/platform/sdl/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>

#include "engine/io/FileUtils.h"

namespace engine {

bool ImageFile::savePng(const Image& image, const std::string& path, std::string* error) {
    if (image.empty()) {
        if (error)
            *error = "empty picture";
        return false;
    }
    // The surface borrows the image's pixels without copying them, so `image` must stay alive
    // until the surface is freed; saving only reads them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(image.pixels.data()), image.width, image.height, 32, image.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        if (error)
            *error = SDL_GetError();
        return false;
    }
    std::string problem;
    std::FILE* file = FileUtils::openRegularStream(path, "w", &problem);
    // SDL_TRUE makes the stream close the file, so fclose() is needed only when no stream was
    // made.
    SDL_RWops* stream = file ? SDL_RWFromFP(file, SDL_TRUE) : nullptr;
    if (!stream) {
        if (file)
            std::fclose(file);
        if (error)
            *error = file ? std::string(SDL_GetError()) : path + ": " + problem;
        SDL_FreeSurface(surface);
        return false;
    }
    const bool ok = IMG_SavePNG_RW(surface, stream, 1) == 0;
    if (!ok && error)
        *error = IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

std::optional<Image> ImageFile::load(const std::string& path, std::string* error) {
    std::string problem;
    const std::optional<std::string> bytes =
        FileUtils::readFileAtPath(path, FileUtils::kMaxFileBytes, &problem);
    if (!bytes) {
        if (error)
            *error = path + ": " + problem;
        return std::nullopt;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    // The 1 has SDL_image close the stream, also when decoding fails.
    SDL_Surface* loaded = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (!loaded) {
        if (error)
            *error = IMG_GetError();
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        if (error)
            *error = SDL_GetError();
        return std::nullopt;
    }
    Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    // Copied row by row, since a surface's pitch may exceed width * 4 and Image has no padding
    // between rows.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(
            &image.pixels[static_cast<size_t>(y) * rgba->w * 4],
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
            static_cast<size_t>(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace engine
