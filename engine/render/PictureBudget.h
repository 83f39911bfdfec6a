#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The memory decoded pictures may take, held to before a picture is decoded: the pixels of one
// picture, and the bytes of all the textures the texture cache holds together (a decoded pixel
// takes 4 bytes). A phone stops a game that takes much more; the shipped pictures fit many
// times over.
class PictureBudget final {
public:
    // The most pixels one picture may have: 4096 x 4096, 64 MiB decoded.
    static constexpr int64_t kMaxPicturePixels = int64_t{4096} * 4096;
    // The most bytes the pictures held at once may take: 256 MiB.
    static constexpr int64_t kMaxHeldBytes = int64_t{256} << 20;
    static constexpr int kBytesPerPixel = 4;

    // The engine's budget.
    PictureBudget() = default;
    PictureBudget(int64_t maxPicturePixels, int64_t maxHeldBytes)
        : maxPicturePixels_(maxPicturePixels), maxHeldBytes_(maxHeldBytes) {}

    // The bytes a picture of this size takes decoded.
    static int64_t bytesOf(int width, int height);

    // Why a picture of this size may not be decoded while pictures of `heldBytes` are held
    // ("the picture is 8192 x 8192 pixels (256.0 MiB decoded), past the budget of 16777216
    // pixels (64.0 MiB) a picture", or "...; with the 200.0 MiB of pictures held it would pass
    // the budget of 256.0 MiB for all pictures held"); empty when it may.
    std::string refusal(int width, int height, int64_t heldBytes) const;

    int64_t maxPicturePixels() const { return maxPicturePixels_; }
    int64_t maxHeldBytes() const { return maxHeldBytes_; }

private:
    int64_t maxPicturePixels_ = kMaxPicturePixels;
    int64_t maxHeldBytes_ = kMaxHeldBytes;
};

}  // namespace engine
