/*
 * Builds an item sprite from a sprite frame and stores the given names, scale and angle in its
 * fields, without applying them to the sprite.
 */
#include "Item.h"

#include "engine/base/Create.h"

Item* Item::create(const std::string& itemName, const std::string& frameName, float itemScale,
                   float itemAngle, const std::string& listFrameName) {
    Item* item = engine::create<Item>(&Item::initWithSpriteFrameName, frameName);
    if (!item)
        return nullptr;
    item->itemName = itemName;
    item->frameName = frameName;
    item->itemScale = itemScale;
    item->itemAngle = itemAngle;
    item->listFrameName = listFrameName;
    return item;
}

std::string Item::listFrameNameFor(const std::string& frameName) {
    // "A-cat" gives "O-cat". A name of two characters or fewer gives a bare "O-", and the size
    // test keeps substr(2) from throwing on shorter ones.
    return "O-" + (frameName.size() > 2 ? frameName.substr(2) : std::string());
}

Item::~Item() = default;
