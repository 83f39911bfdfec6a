#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

// A picture on the stage, placed by its anchor point (the middle by default).
// Its content size is the frame's original size.
class Sprite : public Node {
public:
    // From a picture file; a file that cannot be loaded gives the magenta
    // placeholder (and a log line), never null.
    static Sprite* create(const std::string& fileName);
    // From a frame of the sprite-frame cache; a missing frame gives the
    // placeholder (and a log line).
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture* texture);

    bool init() override;
    // False when the picture cannot be loaded.
    bool initWithFile(const std::string& fileName);
    // False when the cache has no frame of that name.
    bool initWithSpriteFrameName(const std::string& frameName);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithTexture(Texture* texture);

    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* spriteFrame() const { return frame_.get(); }
    Texture* texture() const { return texture_; }
    // True when the sprite shows the placeholder of a missing picture.
    bool isPlaceholder() const { return placeholder_; }

    void setBlendMode(BlendMode blend) { blend_ = blend; }
    BlendMode blendMode() const { return blend_; }
    void setFlippedX(bool flipped) {
        flippedX_ = flipped;
        quadDirty_ = true;
    }
    void setFlippedY(bool flipped) {
        flippedY_ = flipped;
        quadDirty_ = true;
    }

    void draw(RenderQueue& queue, const Affine& transform) override;

protected:
    Sprite() = default;

private:
    static Sprite* createPlaceholder();
    // The corners in node space and their texture coordinates, from the frame and the flips.
    void updateQuad();
    // Builds the quad again from the corners, the transform, the colour and the
    // displayed opacity, and draws it.
    [[gnu::noinline]] void drawUpdated(RenderQueue& queue, const Affine& transform);

    // What a sprite that stands still reads in draw() comes first: it puts its
    // last quad into the queue as it is.
    Texture* texture_ = nullptr;  // the frame's
    BlendMode blend_ = BlendMode::Normal;
    // The corners, their texture coordinates and so the drawn quad are out of date.
    bool quadDirty_ = true;
    bool flippedX_ = false;
    bool flippedY_ = false;
    bool placeholder_ = false;
    // The last quad drawn, bottom-left, bottom-right, top-left, top-right: drawn
    // again as it is while the frame, transform, colour and opacity stay the same.
    Vertex drawn_[4] = {};
    RefPtr<SpriteFrame> frame_;
    // What updateQuad() worked out, in the same order.
    Vec2 corners_[4];
    float u_[4] = {}, v_[4] = {};
};

}  // namespace engine
