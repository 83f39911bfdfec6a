/*
 * Turns a loaded level into nodes on a layer: one background, then one child for each item, placed
 * by the values the item carries.
 */
#include "LevelPicture.h"

#include "engine/scene/Sprite.h"
#include "engine/Stage.h"
#include "Item.h"
#include "Level.h"
#include "Utils.h"

namespace {

constexpr float kDegreesPerRadian = 57.29578f;

}  // namespace

void LevelPicture::addTo(engine::Node* layer, const Level& level) {
    const engine::Vec2 origin = engine::Stage::instance()->visibleOrigin();
    const engine::Size window = Utils::windowSize();
    engine::Sprite* background = engine::Sprite::create(level.backgroundName);
    background->setPosition(window.width / 2 + origin.x, window.height / 2 + origin.y);
    Utils::scaleSprite(background);
    layer->addChild(background, 0);

    for (size_t i = 0; i < level.itemList.size(); ++i) {
        Item* item = level.itemList[i];
        // The level's own items become the children, not copies. The item at index 3 gets tag
        // 2003.
        item->setTag(kFirstItemTag + static_cast<int>(i));
        item->setScale(item->itemScale);
        // itemAngle is in radians: 1.5708 becomes about 90 degrees.
        item->setRotation(item->itemAngle * kDegreesPerRadian);
        layer->addChild(item, item->localZOrder());
    }
}
