#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderQueue.h"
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

    void setBlendMode(BlendMode blend) { quad_.blend = blend; }
    BlendMode blendMode() const { return quad_.blend; }
    void setFlippedX(bool flipped) {
        flippedX_ = flipped;
        quadDirty_ = true;
    }
    void setFlippedY(bool flipped) {
        flippedY_ = flipped;
        quadDirty_ = true;
    }

    // A sprite standing still queues its kept quad and nothing else, without
    // a call to draw(); both are final so that nothing else can draw more.
    void visit(RenderQueue& queue, const Affine& parentTransform) final;
    void draw(RenderQueue& queue, const Affine& transform) final;

protected:
    Sprite() = default;

private:
    static Sprite* createPlaceholder();
    // The corners in node space and their texture coordinates, from the frame and the flips.
    void updateQuad();
    // Builds the quad again from the corners, the transform, the colour and the
    // displayed opacity, and draws it.
    [[gnu::noinline]] void drawUpdated(RenderQueue& queue, const Affine& transform);

    // What a sprite that stands still reads comes first: it queues its kept quad as it is.
    // The corners, their texture coordinates and so the drawn quad are out of date.
    bool quadDirty_ = true;
    bool flippedX_ = false;
    bool flippedY_ = false;
    bool placeholder_ = false;
    Color4B drawnColor_;  // the colour and opacity of the kept quad
    // The last quad drawn, with the frame's texture and the blend mode: drawn
    // again as it is while the frame, transform, colour and opacity stay the same.
    RenderQueue::KeptQuad quad_;
    Texture* texture_ = nullptr;  // the frame's
    RefPtr<SpriteFrame> frame_;
    // What updateQuad() worked out, in the same order.
    Vec2 corners_[4];
    float u_[4] = {}, v_[4] = {};
};

}  // namespace engine
