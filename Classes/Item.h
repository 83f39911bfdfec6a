#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Sprite.h"

// One hidden item: a sprite on the level picture with the names under which
// it is drawn, listed and exported. The scene that shows it owns it.
class Item : public engine::Sprite {
public:
    // An item drawn with the sprite frame `frameName` from the sprite-frame
    // cache; null when the cache has no such frame. Position, scale, rotation
    // and tag are left to the caller.
    static Item* create(const std::string& itemName, const std::string& frameName, float itemScale,
                        float itemAngle, const std::string& listFrameName);
    // "O-" followed by frameName without its first two characters.
    static std::string listFrameNameFor(const std::string& frameName);
    ~Item() override;

    std::string itemName;
    std::string frameName;
    std::string listFrameName;
    float itemScale = 1.0f;
    float itemAngle = 0.0f;  // radians

private:
    Item() = default;
    friend class engine::Creation;
};
