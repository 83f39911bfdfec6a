/*
 * Makes sprite frames; the short form describes an upright, untrimmed region whose original size
 * is its own, and a null texture gives no frame.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/base/Create.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
    return create(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, Vec2 offset,
                                 Size originalSize) {
    if (!texture)
        return nullptr;
    return engine::create<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

}  // namespace engine
