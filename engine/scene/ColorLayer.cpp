/*
 * Draws a plain rectangle from the node's own colour, opacity and content size: initWithColor
 * stores them through the inherited setters and draw reads them back on each call, so later
 * changes show without rebuilding anything.
 */
#include "engine/scene/ColorLayer.h"

#include "engine/base/Create.h"
#include "engine/render/RenderQueue.h"
#include "engine/Stage.h"

namespace engine {

ColorLayer* ColorLayer::create(Color4B color) {
    const Size size = Stage::instance()->windowSize();
    return create(color, size.width, size.height);
}

ColorLayer* ColorLayer::create(Color4B color, float width, float height) {
    return engine::create<ColorLayer>(&ColorLayer::initWithColor, color, width, height);
}

bool ColorLayer::initWithColor(Color4B color, float width, float height) {
    if (!Layer::init())
        return false;
    setColor(color.rgb());
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void ColorLayer::draw(RenderQueue& queue, const Affine& transform) {
    const Size s = contentSize();
    const Color3B c = color();
    const uint8_t a = displayedOpacity();
    // The corners are transformed here, before they reach the queue; without a texture, the
    // texture coordinates can all stay 0.
    const Vec2 corners[4] = {{0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}};
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = transform.apply(corners[i]);
        v[i] = Vertex{p.x, p.y, c.r, c.g, c.b, a, 0, 0};
    }
    queue.addQuad(nullptr, BlendMode::Normal, v);
}

}  // namespace engine
