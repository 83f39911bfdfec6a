/*
 * Turns placements in design units into textured or plain quads on the render queue. The picture
 * calls narrow down to drawMesh and then addMesh, which samples each grid point where it lies in
 * the untouched picture and draws it where the mapping sends it. The fills take the same route
 * without a texture, or build one quad directly. Missing pictures are dropped in drawMesh, so
 * effects need not check for them.
 */
#include "engine/fx/TransitionCanvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/RenderQueue.h"

namespace engine {

// Keeps the queue by reference and the textures by plain pointer, owning none of them; all must
// outlive the canvas, which visit builds anew for each composed frame.
TransitionCanvas::TransitionCanvas(RenderQueue& queue, const Affine& designToPixels,
                                   Size designSize, Size pixelSize, const DeviceTexture* outgoing,
                                   const DeviceTexture* incoming)
    : queue_(queue),
      designToPixels_(designToPixels),
      designSize_(designSize),
      pixelSize_(pixelSize),
      outgoing_(outgoing),
      incoming_(incoming) {}

// Out-of-range shares are clamped, then rounded: brightness 0.4 gives 102 in each colour channel,
// alpha 0.5 gives 128. Alpha does not scale the colour channels.
Color4B TransitionCanvas::tint(float brightness, float alpha) {
    const auto level = [](float share) {
        return static_cast<uint8_t>(std::lround(std::clamp(share, 0.0f, 1.0f) * 255));
    };
    const uint8_t b = level(brightness);
    return Color4B{b, b, b, level(alpha)};
}

const DeviceTexture* TransitionCanvas::texture(Picture picture) const {
    return picture == Picture::Outgoing ? outgoing_ : incoming_;
}

void TransitionCanvas::drawRegion(Picture picture, const Rect& source, const Affine& placement,
                                  Color4B tint) {
    // A 1 x 1 grid is enough because an affine placement keeps straight edges straight. The lambda
    // may capture by reference, as the mapping is called only before drawMesh returns.
    drawMesh(picture, source, 1, 1, [&](Vec2 p) { return MeshPoint{placement.apply(p), tint}; });
}

void TransitionCanvas::drawPicture(Picture picture, const Affine& placement, Color4B tint) {
    drawRegion(picture, designRect(), placement, tint);
}

void TransitionCanvas::drawMesh(Picture picture, const Rect& source, int columns, int rows,
                                const MeshMapping& mapping) {
    // Checked here rather than in addMesh, where a null texture is valid and means plain tints.
    if (const DeviceTexture* tex = texture(picture)) {
        addMesh(tex, source, columns, rows, mapping);
    }
}

void TransitionCanvas::fillMesh(const Rect& source, int columns, int rows,
                                const MeshMapping& mapping) {
    addMesh(nullptr, source, columns, rows, mapping);
}

void TransitionCanvas::addMesh(const DeviceTexture* tex, const Rect& source, int columns, int rows,
                               const MeshMapping& mapping) {
    // A grid without cells has nothing to draw, and an empty pixel size would make the divisions
    // below divide by zero.
    if (columns < 1 || rows < 1 || pixelSize_.width <= 0 || pixelSize_.height <= 0) {
        return;
    }
    // Grid points row by row from the bottom, each as it lands on the frame.
    const int stride = columns + 1;
    // Corners outnumber cells by one each way: 16 x 12 cells need 17 x 13 = 221 points. Computing
    // them once calls the mapping once per point and lets neighbouring cells share exact corners,
    // so no gaps open between them.
    std::vector<Vertex> grid(static_cast<size_t>(stride) * (rows + 1));
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= columns; ++i) {
            const Vec2 p(source.minX() + source.size.width * static_cast<float>(i) / columns,
                         source.minY() + source.size.height * static_cast<float>(j) / rows);
            // The texture position comes from the source point, the screen position from the
            // mapped one; using the mapped point for both would leave the picture in place and
            // merely move the window onto it.
            const Vec2 texel = designToPixels_.apply(p);
            const MeshPoint m = mapping(p);
            const Vec2 at = designToPixels_.apply(m.position);
            // The device refuses a whole batch for one coordinate outside the picture.
            const float u = std::clamp(texel.x / pixelSize_.width, 0.0f, 1.0f);
            const float v = std::clamp(texel.y / pixelSize_.height, 0.0f, 1.0f);
            const Color4B c = m.tint;
            grid[static_cast<size_t>(j) * stride + i] =
                Vertex{at.x, at.y, c.r, c.g, c.b, c.a, u, v};
        }
    }
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            // With 16 columns the stride is 17, so cell i = 3, j = 2 has its bottom-left corner at
            // 37 and its top-left at 54. The quad order is bottom-left, bottom-right, top-left,
            // top-right.
            const size_t bottom = static_cast<size_t>(j) * stride + i;
            const size_t top = bottom + stride;
            const Vertex quad[4] = {grid[bottom], grid[bottom + 1], grid[top], grid[top + 1]};
            queue_.addQuad(tex, BlendMode::Normal, quad);
        }
    }
}

void TransitionCanvas::fillQuad(const Vec2 corners[4], const Color4B colors[4]) {
    Vertex quad[4];
    for (int k = 0; k < 4; ++k) {
        const Vec2 at = designToPixels_.apply(corners[k]);
        // Texture coordinates stay 0, since the quad is queued without a texture.
        quad[k] = Vertex{at.x, at.y, colors[k].r, colors[k].g, colors[k].b, colors[k].a, 0, 0};
    }
    queue_.addQuad(nullptr, BlendMode::Normal, quad);
}

void TransitionCanvas::fill(Color4B color) {
    const Size s = designSize_;
    const Vec2 corners[4] = {{0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}};
    const Color4B colors[4] = {color, color, color, color};
    fillQuad(corners, colors);
}

}  // namespace engine
