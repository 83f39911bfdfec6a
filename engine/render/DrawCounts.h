#pragma once

#include <algorithm>
#include <cstdint>

namespace engine {

// What one frame asked of the device, as a GPU renderer turns it into driver work: draw calls,
// texture binds (a draw with another texture than the draw before), shader switches (a draw
// whose program differs from the one before: SDL's GL renderers choose it by whether the draw
// is textured and by the texture's pixel format), texture uploads (pixels sent to a texture)
// and textures or render targets made. A frame runs from one present to the next.
struct DrawCounts {
    uint32_t drawCalls = 0;
    uint32_t textureBinds = 0;
    uint32_t shaderSwitches = 0;
    uint32_t textureUploads = 0;
    uint32_t texturesMade = 0;
    uint32_t targetsMade = 0;

    // Each count the larger of the two.
    void keepLargest(const DrawCounts& other) {
        drawCalls = std::max(drawCalls, other.drawCalls);
        textureBinds = std::max(textureBinds, other.textureBinds);
        shaderSwitches = std::max(shaderSwitches, other.shaderSwitches);
        textureUploads = std::max(textureUploads, other.textureUploads);
        texturesMade = std::max(texturesMade, other.texturesMade);
        targetsMade = std::max(targetsMade, other.targetsMade);
    }
};

}  // namespace engine
