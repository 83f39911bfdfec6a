#pragma once

#include "engine/render/Image.h"

namespace engine {

// Compositing of straight-alpha pictures in memory.
class ImageBlender final {
public:
    // A fully transparent picture of the given size (empty when either side is 0 or less).
    static Image transparent(int width, int height);
    // Draws `source` over `target` with its top-left corner at (x, y) ("source over" in
    // straight alpha); the parts that fall outside `target` are dropped.
    static void drawOver(Image& target, const Image& source, int x, int y);
};

}  // namespace engine
