/*
 * Answers a file's size or loads the whole file into a string, opening a new stream for each call
 * and letting it close itself on every return. Nothing is kept between calls; failure is nullopt,
 * and only read() can say why.
 */
#include "engine/platform/sdl/SdlPackedFiles.h"

#include <SDL.h>

#include <memory>

namespace engine {
namespace {

struct StreamCloser {
    // unique_ptr skips the deleter for a null pointer, so a failed open never reaches SDL_RWclose.
    void operator()(SDL_RWops* stream) const { SDL_RWclose(stream); }
};
using Stream = std::unique_ptr<SDL_RWops, StreamCloser>;

Stream open(const std::string& path) {
    return Stream(SDL_RWFromFile(path.c_str(), "rb"));
}

}  // namespace

std::optional<uint64_t> SdlPackedFiles::sizeOf(const std::string& path) const {
    const Stream stream = open(path);
    const Sint64 size = stream ? SDL_RWsize(stream.get()) : -1;
    if (size < 0)
        return std::nullopt;
    return static_cast<uint64_t>(size);
}

std::optional<std::string> SdlPackedFiles::read(const std::string& path, std::string* error) const {
    const Stream stream = open(path);
    const Sint64 size = stream ? SDL_RWsize(stream.get()) : -1;
    if (size < 0) {
        if (error)
            *error = std::string("cannot open (") + SDL_GetError() + ")";
        return std::nullopt;
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    size_t done = 0;
    // One read may return fewer bytes than asked, so reading goes on until all have come or a read
    // gives 0. An empty file skips the loop and yields an empty string, not nullopt.
    while (done < bytes.size()) {
        const size_t count = SDL_RWread(stream.get(), bytes.data() + done, 1, bytes.size() - done);
        if (count == 0)
            break;
        done += count;
    }
    if (done < bytes.size()) {
        if (error)
            *error = "cannot read (" + std::to_string(done) + " of " +
                     std::to_string(bytes.size()) + " bytes, " + SDL_GetError() + ")";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace engine
