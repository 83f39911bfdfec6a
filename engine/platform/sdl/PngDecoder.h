#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace engine {

// Software renderer only (tests, screenshots, headless runs): players' GPU renderers decode
// through SDL_image.
// Decodes the common kind of PNG picture (8 bits a channel, RGB or RGBA, not interlaced, no
// transparency chunk) with libpng one row at a time, so that the caller can put each row where
// it belongs while the row is still in the cache: no whole picture in between. Every other kind,
// and builds without libpng, are left to SDL_image (readHeader says no).
class PngDecoder final {
public:
    // `bytes` must outlive the decoder.
    explicit PngDecoder(std::span<const uint8_t> bytes);
    ~PngDecoder();
    PngDecoder(const PngDecoder&) = delete;
    PngDecoder& operator=(const PngDecoder&) = delete;

    // Reads the header; false when the picture is not of the kind decoded here, or when its
    // header cannot be read.
    bool readHeader();
    int width() const { return width_; }
    int height() const { return height_; }
    bool hasAlpha() const { return hasAlpha_; }
    // After readHeader: decodes the rows top to bottom, handing each (RGBA bytes, or RGB
    // bytes without alpha) to `take` with its index; false when the data is damaged.
    bool decodeRows(const std::function<void(int y, const uint8_t* row)>& take);

private:
    struct Reader;
    Reader* reader_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool hasAlpha_ = false;
};

}  // namespace engine
