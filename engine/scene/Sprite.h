#pragma once

#include <string>
#include <string_view>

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
    // placeholder (and a log line), never null. A picture that a loaded sheet
    // holds as a frame named after the file is drawn from that sheet.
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
    // True when the sprite shows the picture file `fileName` (as a file name
    // or the end of a path after a '/'): loaded from that file, or the sheet
    // frame named after it.
    bool showsPicture(std::string_view fileName) const;

    void setBlendMode(BlendMode blend) { quad_.blend = blend; }
    BlendMode blendMode() const { return quad_.blend; }
    void setFlippedX(bool flipped) {
        flippedX_ = flipped;
        quadChanged();
    }
    void setFlippedY(bool flipped) {
        flippedY_ = flipped;
        quadChanged();
    }

    // Queues the kept quad, built again when something changed. Final: a
    // sprite standing still is visited without a call to it, so nothing may
    // draw more.
    void draw(RenderQueue& queue, const Affine& transform) final;

protected:
    Sprite() = default;
    friend class Creation;

private:
    static Sprite* createPlaceholder();
    // The frame or a flip changed: the corners and so the kept quad are out of date.
    void quadChanged() {
        quadDirty_ = true;
        setStandingQuad(nullptr, Color4B());
    }
    // The corners in node space and their texture coordinates, from the frame and the flips.
    void updateQuad();
    // Builds the quad again from the corners, the transform, the colour and the
    // displayed opacity, and draws it.
    [[gnu::noinline]] void drawUpdated(RenderQueue& queue, const Affine& transform);

    // The last quad drawn, with the frame's texture and the blend mode: drawn
    // again as it is while the frame, transform, colour and opacity stay the
    // same. What a sprite that stands still reads comes first.
    RenderQueue::KeptQuad quad_;
    // The corners, their texture coordinates and so the drawn quad are out of date.
    bool quadDirty_ = true;
    bool flippedX_ = false;
    bool flippedY_ = false;
    bool placeholder_ = false;
    RefPtr<SpriteFrame> frame_;
    // What updateQuad() worked out, in the same order.
    Vec2 corners_[4];
    float u_[4] = {}, v_[4] = {};
};

}  // namespace engine
