#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Layer.h"

namespace engine {

// A layer filled with one colour; the colour's alpha is its opacity.
class ColorLayer : public Layer {
public:
    static ColorLayer* create(Color4B color);
    static ColorLayer* create(Color4B color, float width, float height);
    bool initWithColor(Color4B color, float width, float height);

    void draw(RenderQueue& queue, const Affine& transform) override;

protected:
    ColorLayer() = default;
    friend class Creation;
};

}  // namespace engine
