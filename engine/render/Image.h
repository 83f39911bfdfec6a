#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A picture in memory: 8-bit RGBA, rows top to bottom, straight alpha.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes

    bool empty() const { return width <= 0 || height <= 0; }
    const uint8_t* pixel(int x, int y) const {
        return &pixels[(static_cast<size_t>(y) * width + x) * 4];
    }
};

}  // namespace engine
