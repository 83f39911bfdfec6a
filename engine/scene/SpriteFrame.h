#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Texture.h"

namespace engine {

// A region of a texture that a sprite shows. `rect` is the region in texture
// pixels (top-left origin) with the size of the picture as shown; when
// `rotated` the region is stored turned a quarter clockwise, so it covers
// rect.height x rect.width pixels of the texture. A trimmed picture keeps its
// untrimmed `originalSize`; `offset` moves the trimmed part from the centre
// (y up).
class SpriteFrame final : public Ref {
public:
    static SpriteFrame* create(Texture* texture, const Rect& rect);
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated, Vec2 offset,
                               Size originalSize);

    Texture* texture() const { return texture_.get(); }
    const Rect& rect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 offset() const { return offset_; }
    Size originalSize() const { return originalSize_; }

private:
    SpriteFrame(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize)
        : texture_(texture),
          rect_(rect),
          rotated_(rotated),
          offset_(offset),
          originalSize_(originalSize) {}
    friend class Creation;

    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
