/*
 * Searches a node tree depth first for an image menu item that shows a given picture and could be
 * pressed now. Each child is tested before its own descendants, and the middle of its box, in
 * world space, is the point that must lie on the screen.
 */
#include "ButtonFinder.h"

#include "engine/scene/Sprite.h"
#include "engine/Stage.h"
#include "engine/ui/ImageMenuItem.h"
#include "engine/ui/Menu.h"

namespace {

bool showsPicture(const engine::ImageMenuItem& item, std::string_view picture) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(item.normalImage());
    return sprite && sprite->showsPicture(picture);
}

bool canBePressed(const engine::ImageMenuItem& item) {
    // An item whose parent is not a Menu skips the menu test.
    const auto* menu = dynamic_cast<const engine::Menu*>(item.parent());
    return item.isEnabled() && item.isVisibleWithAncestors() && item.isRunning() &&
           (!menu || menu->isEnabled()) && ButtonFinder::isOnScreen(ButtonFinder::middle(item));
}

}  // namespace

engine::ImageMenuItem* ButtonFinder::find(const engine::Node* root, std::string_view picture) {
    if (!root)
        return nullptr;
    for (engine::Node* child : root->children()) {
        // A matching item that cannot be pressed does not end the search: its descendants and
        // later siblings are still tried.
        auto* item = dynamic_cast<engine::ImageMenuItem*>(child);
        if (item && showsPicture(*item, picture) && canBePressed(*item))
            return item;
        if (engine::ImageMenuItem* found = find(child, picture))
            return found;
    }
    return nullptr;
}

engine::Vec2 ButtonFinder::middle(const engine::Node& node) {
    const engine::Size size = node.contentSize();
    return node.convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

bool ButtonFinder::isOnScreen(engine::Vec2 point) {
    const engine::Size window = engine::Stage::instance()->windowSize();
    return point.x >= 0 && point.y >= 0 && point.x <= window.width && point.y <= window.height;
}
