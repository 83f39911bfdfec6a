#pragma once

#include <string_view>

#include "engine/base/Geometry.h"

namespace engine {
class ImageMenuItem;
class Node;
}  // namespace engine

// Finds the buttons on the stage as a player recognises them, by the picture
// they show: an image menu item whose normal picture is a sprite loaded from a
// file named `picture` ("PlayButton.png", in whatever folder it was found).
class ButtonFinder final {
public:
    // The first such button under `root`, in child order, that a tap can
    // press now: visible with its ancestors, enabled, in an enabled menu, and
    // with its middle on the screen. Null when there is none.
    static engine::ImageMenuItem* find(const engine::Node* root, std::string_view picture);
    // The middle of a node's box (its content size around its anchor), in design units.
    static engine::Vec2 middle(const engine::Node& node);
    // True when `point` lies on the design screen.
    static bool isOnScreen(engine::Vec2 point);
};
