#pragma once

#include <functional>

#include "engine/base/Affine.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class DeviceTexture;
class RenderQueue;

// Where a transition composes its frame: the pictures of the outgoing and
// the incoming scene (render targets of the view's frame size), placed and
// tinted in design units. Drawing a picture that is missing does nothing.
class TransitionCanvas final {
public:
    enum class Picture { Outgoing, Incoming };

    // A point of a deformed picture: where it lands and how it is tinted.
    struct MeshPoint {
        Vec2 position;
        Color4B tint{255, 255, 255, 255};
    };
    using MeshMapping = std::function<MeshPoint(Vec2 sourcePoint)>;

    // `designToPixels` maps design units to the pixels of the pictures and of
    // the frame being composed; `pixelSize` is the pictures' size in pixels.
    TransitionCanvas(RenderQueue& queue, const Affine& designToPixels, Size designSize,
                     Size pixelSize, const DeviceTexture* outgoing, const DeviceTexture* incoming);

    // White (darkened by `brightness`) at `alpha` opacity, both in [0, 1].
    static Color4B tint(float brightness, float alpha = 1);

    Size designSize() const { return designSize_; }
    Rect designRect() const { return Rect(Vec2(), designSize_); }

    // The part `source` (design units) of a picture, moved by `placement` and tinted.
    void drawRegion(Picture picture, const Rect& source, const Affine& placement, Color4B tint);
    // The whole picture, moved by `placement` and tinted.
    void drawPicture(Picture picture, const Affine& placement = Affine::identity(),
                     Color4B tint = {255, 255, 255, 255});
    // The part `source` of a picture cut into a grid of columns x rows whose
    // corners `mapping` places and tints: bends, folds and perspective.
    void drawMesh(Picture picture, const Rect& source, int columns, int rows,
                  const MeshMapping& mapping);
    // The same grid drawn in its tints alone, without a picture (veils, sheens).
    void fillMesh(const Rect& source, int columns, int rows, const MeshMapping& mapping);
    // A plain quad, corners bottom-left, bottom-right, top-left, top-right,
    // each with its own colour (gradients, shadows).
    void fillQuad(const Vec2 corners[4], const Color4B colors[4]);
    // The whole design area in one colour.
    void fill(Color4B color);

private:
    const DeviceTexture* texture(Picture picture) const;
    void addMesh(const DeviceTexture* texture, const Rect& source, int columns, int rows,
                 const MeshMapping& mapping);

    RenderQueue& queue_;
    Affine designToPixels_;
    Size designSize_;
    Size pixelSize_;
    const DeviceTexture* outgoing_;
    const DeviceTexture* incoming_;
};

}  // namespace engine
