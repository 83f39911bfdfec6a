#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

// The format and size a PNG or JPEG picture declares in its header, read without decoding the
// picture, so that a picture too large to hold is refused before any memory is spent on its
// pixels. The game's pictures are PNG or JPEG files; other formats are not decoded.
class PictureHeader final {
public:
    enum class Format { Png, Jpeg };

    // The widest and the highest picture the game decodes, in pixels (a side of at most 8192,
    // so at most 256 MiB of pixels); larger ones are refused with an error.
    static constexpr int kMaxSide = 8192;

    // The header of a PNG or JPEG picture; nullopt for any other format, and for a PNG or JPEG
    // whose header is cut short or damaged before the size.
    static std::optional<PictureHeader> read(std::span<const uint8_t> bytes);

    // Why a picture of this size may not be decoded ("the picture is 9000 x 20 pixels, larger
    // than the limit of 8192 x 8192"); empty when it may.
    static std::string refusal(int width, int height);

    // How close to the end of the file a JPEG's end-of-picture marker must lie, in bytes.
    static constexpr size_t kEndMarkReach = 64;

    Format format = Format::Png;
    int width = 0;
    int height = 0;
    // Whether the picture is whole: a PNG's chunks all lie within the file and lead to its
    // IEND chunk; a JPEG's end mark is there. A picture cut short is not.
    bool complete = false;
};

}  // namespace engine
