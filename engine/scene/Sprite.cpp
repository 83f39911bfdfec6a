/*
 * Resolves a file name, a frame name or a whole texture to a SpriteFrame and shows that frame as
 * one textured quad. Each way of creating a sprite ends in initWithSpriteFrame(), and from there
 * in setSpriteFrame(). A new frame or a flip marks the quad dirty; the next draw() then works out
 * the corners in node space and, from those, the vertices in `quad_`. While nothing changes, the
 * kept quad is queued as it is.
 */
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/Stage.h"

namespace engine {
Sprite* Sprite::createPlaceholder() {
    Sprite* sprite = engine::create<Sprite>(&Sprite::initWithTexture,
                                            Stage::instance()->textureCache().placeholder());
    if (sprite)
        sprite->placeholder_ = true;
    return sprite;
}

Sprite* Sprite::create(const std::string& fileName) {
    if (Sprite* s = engine::create<Sprite>(&Sprite::initWithFile, fileName)) {
        return s;
    }
    return createPlaceholder();
}

// Matches names in the frame cache without trying a file, so the sheet must have been added
// before.
Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    if (Sprite* s = engine::create<Sprite>(&Sprite::initWithSpriteFrameName, frameName)) {
        return s;
    }
    return createPlaceholder();
}

// A null frame makes the init fail, and here no placeholder steps in: the caller has to handle
// null.
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return engine::create<Sprite>(&Sprite::initWithSpriteFrame, frame);
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return engine::create<Sprite>(&Sprite::initWithTexture, texture);
}

bool Sprite::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

// The frame cache is asked first, so a picture packed in a loaded sheet needs no file of its own.
bool Sprite::initWithFile(const std::string& fileName) {
    Stage* stage = Stage::instance();
    if (SpriteFrame* frame = stage->spriteFrameCache().spriteFrameByName(fileName))
        return initWithSpriteFrame(frame);
    Texture* texture = stage->textureCache().addImage(fileName);
    return texture && initWithTexture(texture);
}

bool Sprite::showsPicture(std::string_view fileName) const {
    if (!frame_ || fileName.empty())
        return false;
    if (frame_ == Stage::instance()->spriteFrameCache().spriteFrameByName(std::string(fileName)))
        return true;
    const Texture* texture = frame_->texture();
    const std::string_view name = texture ? std::string_view(texture->name()) : std::string_view();
    // The character before the match must be a slash: a texture named "ui/coin.png" matches
    // "coin.png", since name[11 - 8 - 1] is '/', but not "oin.png".
    return name == fileName || (name.size() > fileName.size() && name.ends_with(fileName) &&
                                name[name.size() - fileName.size() - 1] == '/');
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = Stage::instance()->spriteFrameCache().spriteFrameByName(frameName);
    if (!frame) {
        Log::writef("No sprite frame named \"%s\"", frameName.c_str());
        return false;
    }
    return initWithSpriteFrame(frame);
}

// The content size is in design units, as frame rectangles are, so the region covers the whole
// picture at any art scale.
bool Sprite::initWithTexture(Texture* texture) {
    if (!texture)
        return false;
    return initWithSpriteFrame(SpriteFrame::create(texture, Rect(Vec2(), texture->contentSize())));
}

// init() is virtual, so a subclass's override runs before the frame is set and must not count on
// texture() yet.
bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !init())
        return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame)
        return;
    frame_ = frame;
    // The quad keeps the address of the texture's slot, not the device texture, so a picture
    // swapped in by Texture::replace() is seen without building the quad again.
    quad_.textureSlot = frame->texture() ? frame->texture()->deviceTextureSlot() : nullptr;
    quadChanged();
    setContentSize(frame->originalSize());
}

// Needs a frame with a texture, which drawUpdated() checks first. The trimmed part is centred in
// the original size, then moved by the offset: original 100x80, rect 60x40 and offset (5,-10) give
// x0 = 5 + 20 = 25, y0 = -10 + 20 = 10, x1 = 85 and y1 = 50.
void Sprite::updateQuad() {
    const SpriteFrame& f = *frame_;
    const Rect& r = f.rect();
    const Size original = f.originalSize();
    const float x0 = f.offset().x + (original.width - r.size.width) / 2;
    const float y0 = f.offset().y + (original.height - r.size.height) / 2;
    const float x1 = x0 + r.size.width;
    const float y1 = y0 + r.size.height;

    // Frame rectangles are in design units, whatever the picture's art set.
    const Size textureSize = f.texture()->contentSize();
    const float tw = textureSize.width;
    const float th = textureSize.height;
    float* u = u_;
    float* v = v_;
    if (!f.isRotated()) {
        const float left = r.minX() / tw, right = r.maxX() / tw;
        const float top = r.minY() / th, bottom = r.maxY() / th;
        u[0] = left, v[0] = bottom, u[1] = right, v[1] = bottom;
        u[2] = left, v[2] = top, u[3] = right, v[3] = top;
    } else {
        // Stored a quarter turn clockwise, the picture has its bottom left corner at the region's
        // top left, and width and height change places. A rect at (10,20) of 60x40 in a 200x100
        // texture spans u 0.05 to 0.25 and v 0.2 to 0.8.
        const float left = r.minX() / tw, right = (r.minX() + r.size.height) / tw;
        const float top = r.minY() / th, bottom = (r.minY() + r.size.width) / th;
        u[0] = left, v[0] = top, u[1] = left, v[1] = bottom;
        u[2] = right, v[2] = top, u[3] = right, v[3] = bottom;
    }
    // Flips exchange whole u, v pairs and leave the corners alone. Both parts must move, because
    // in a rotated frame it is v that differs between left and right.
    if (flippedX_) {
        std::swap(u[0], u[1]), std::swap(v[0], v[1]);
        std::swap(u[2], u[3]), std::swap(v[2], v[3]);
    }
    if (flippedY_) {
        std::swap(u[0], u[2]), std::swap(v[0], v[2]);
        std::swap(u[1], u[3]), std::swap(v[1], v[3]);
    }
    // Bottom left, bottom right, top left, top right with y up; the texture coordinates above use
    // the same indices.
    corners_[0] = Vec2(x0, y0);
    corners_[1] = Vec2(x1, y0);
    corners_[2] = Vec2(x0, y1);
    corners_[3] = Vec2(x1, y1);
    quadDirty_ = false;
}

void Sprite::drawUpdated(RenderQueue& queue, const Affine& transform) {
    // Leaves the quad dirty, so it is still built once there is a texture.
    if (!texture())
        return;
    if (quadDirty_)
        updateQuad();
    const Color4B c = displayedColor();
    Vertex* drawn = quad_.rewrite();
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = transform.apply(corners_[i]);
        drawn[i] = Vertex{p.x, p.y, c.r, c.g, c.b, c.a, u_[i], v_[i]};
    }
    // Records the colour the vertices were built with, for the comparison in draw(); quadChanged()
    // withdraws the quad by passing null.
    setStandingQuad(&quad_, c);
    queue.addRewrittenQuad(quad_);
}

void Sprite::draw(RenderQueue& queue, const Affine& transform) {
    // The blend mode is not tested here: it lies in `quad_` itself and no vertex depends on it.
    if (drawTransformChanged() || quadDirty_ || displayedColor() != standingColor()) {
        drawUpdated(queue, transform);
        return;
    }
    queue.addQuad(quad_);
}

}  // namespace engine
