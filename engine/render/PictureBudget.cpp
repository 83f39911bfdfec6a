/*
 * Checks a picture's size against two limits, its own pixels and the memory of all pictures held,
 * and words the reason when either is passed.
 */
#include "engine/render/PictureBudget.h"

#include <cstdio>

namespace engine {
namespace {

// "64.0 MiB", "4.0 KiB".
std::string amount(int64_t bytes) {
    const bool large = bytes >= (1 << 20);
    char text[32];
    std::snprintf(text, sizeof text, large ? "%.1f MiB" : "%.1f KiB",
                  static_cast<double>(bytes) / (large ? 1 << 20 : 1 << 10));
    return text;
}

}  // namespace

int64_t PictureBudget::bytesOf(int width, int height) {
    // Widened before multiplying, because the product of two int sides can overflow an int.
    return int64_t{width} * height * kBytesPerPixel;
}

std::string PictureBudget::refusal(int width, int height, int64_t heldBytes) const {
    const int64_t bytes = bytesOf(width, height);
    const std::string picture = "the picture is " + std::to_string(width) + " x " +
                                std::to_string(height) + " pixels (" + amount(bytes) + " decoded)";
    if (int64_t{width} * height > maxPicturePixels_) {
        return picture + ", past the budget of " + std::to_string(maxPicturePixels_) + " pixels (" +
               amount(maxPicturePixels_ * kBytesPerPixel) + ") a picture";
    }
    // Compares with what is left, so a picture that fills the budget exactly is accepted. With 200
    // MiB of 256 held, 56 remain and a 64 MiB picture is refused.
    if (bytes > maxHeldBytes_ - heldBytes) {
        return picture + "; with the " + amount(heldBytes) +
               " of pictures held it would pass the budget of " + amount(maxHeldBytes_) +
               " for all pictures held";
    }
    return {};
}

}  // namespace engine
