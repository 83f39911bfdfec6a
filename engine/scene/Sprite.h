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
    Texture* texture() const { return frame_ ? frame_->texture() : nullptr; }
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

    RefPtr<SpriteFrame> frame_;
    BlendMode blend_ = BlendMode::Normal;
    bool flippedX_ = false;
    bool flippedY_ = false;
    bool placeholder_ = false;
    // What updateQuad() worked out, bottom-left, bottom-right, top-left, top-right.
    bool quadDirty_ = true;
    Vec2 corners_[4];
    float u_[4] = {}, v_[4] = {};
    // The last quad drawn and the transform it was drawn with: drawn again as
    // it is while the frame, transform, colour and opacity stay the same.
    Vertex drawn_[4] = {};
    Affine drawnWith_;
};

}  // namespace engine
