#include "ItemSpotter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "ButtonFinder.h"
#include "engine/scene/Scene.h"
#include "engine/Stage.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"
#include "GameManager.h"
#include "GameScene.h"
#include "Item.h"

namespace {

// The strip at the bottom of the screen that the heads-up layer keeps for itself.
constexpr float kHudHeight = 120;
// How close to the edges of the picture's view a finger goes.
constexpr float kFingerMargin = 20;

// True when an enabled, visible button of a menu under `node` takes a touch at
// `point`, as the menu's own hit test would decide.
bool buttonAt(const engine::Node* node, engine::Vec2 point) {
    if (!node || !node->isVisible())
        return false;
    if (const auto* menu = dynamic_cast<const engine::Menu*>(node); menu && menu->isEnabled()) {
        const engine::Vec2 local = menu->convertToNodeSpace(point);
        for (const engine::Node* child : menu->children()) {
            const auto* item = dynamic_cast<const engine::MenuItem*>(child);
            if (item && item->isVisible() && item->isEnabled() &&
                item->rect().containsPoint(local)) {
                return true;
            }
        }
    }
    return std::any_of(node->children().begin(), node->children().end(),
                       [point](const engine::Node* child) { return buttonAt(child, point); });
}

// The fractions of a box, from its middle outwards, at which a tap is tried.
std::vector<engine::Vec2> samplesFromTheMiddle() {
    std::vector<engine::Vec2> samples;
    constexpr std::array<float, 5> kSteps = {0.5f, 0.3f, 0.7f, 0.15f, 0.85f};
    for (float x : kSteps) {
        for (float y : kSteps)
            samples.emplace_back(x, y);
    }
    std::stable_sort(samples.begin(), samples.end(), [](engine::Vec2 a, engine::Vec2 b) {
        return std::hypot(a.x - 0.5f, a.y - 0.5f) < std::hypot(b.x - 0.5f, b.y - 0.5f);
    });
    return samples;
}

}  // namespace

std::optional<ItemSpotter> ItemSpotter::ofRunningPlay() {
    engine::Scene* scene = engine::Stage::instance()->runningScene();
    if (!scene || scene->children().empty())
        return std::nullopt;
    auto* view = dynamic_cast<engine::ScrollView*>(scene->children().front());
    if (!view || !view->container())
        return std::nullopt;
    for (engine::Node* child : view->container()->children()) {
        if (auto* layer = dynamic_cast<GameScene*>(child); layer && layer->scrollView) {
            return ItemSpotter(layer);
        }
    }
    return std::nullopt;
}

engine::ScrollView& ItemSpotter::scrollView() const {
    return *layer_->scrollView;
}

Item* ItemSpotter::entry(size_t index) {
    const auto& findList = GameManager::instance()->selectedLevel.findList;
    return index < findList.size() ? findList[index] : nullptr;
}

bool ItemSpotter::isInView(engine::Vec2 point) const {
    return layer_->isOnPicture(point) && ButtonFinder::isOnScreen(point);
}

bool ItemSpotter::isUnderAButton(engine::Vec2 point) const {
    // The heads-up layer and its dialogs lie over the picture: their buttons
    // take a touch before the picture sees it.
    const engine::Scene* scene = engine::Stage::instance()->runningScene();
    const auto& layers = scene->children();
    return std::any_of(layers.begin(), layers.end(), [this, point](const engine::Node* child) {
        return child != layer_->scrollView && buttonAt(child, point);
    });
}

engine::Vec2 ItemSpotter::drawnCentre(const Item& item) {
    return ButtonFinder::middle(item);
}

bool ItemSpotter::isTappable(engine::Vec2 point) const {
    return isInView(point) && !isUnderAButton(point);
}

std::optional<engine::Vec2> ItemSpotter::tapPoint(const Item& item) const {
    const engine::Vec2 centre = drawnCentre(item);
    if (!isInView(centre))
        return std::nullopt;
    if (!isUnderAButton(centre))
        return centre;
    // A button of the heads-up layer lies over the middle: another part of the item.
    static const std::vector<engine::Vec2> kSamples = samplesFromTheMiddle();
    const engine::Rect box = item.boundingBox();  // in the play layer, as the game tests a tap
    for (const engine::Vec2 f : kSamples) {
        const engine::Vec2 inLayer(box.origin.x + f.x * box.size.width,
                                   box.origin.y + f.y * box.size.height);
        const engine::Vec2 point = layer_->convertToWorldSpace(inLayer);
        if (isTappable(point))
            return point;
    }
    return std::nullopt;
}

bool ItemSpotter::isOnAnItem(engine::Vec2 point) const {
    const engine::Vec2 inLayer = layer_->convertToNodeSpace(point);
    const auto& children = layer_->children();
    return std::any_of(children.begin(), children.end(), [inLayer](const engine::Node* child) {
        return child->tag() >= GameScene::kFirstItemTag &&
               child->tag() <= GameScene::kLastItemTag &&
               child->boundingBox().containsPoint(inLayer);
    });
}

ItemSpotter::Drag ItemSpotter::dragTowards(const Item& item) const {
    const engine::Size window = engine::Stage::instance()->windowSize();
    const engine::Vec2 middle(window.width / 2, (kHudHeight + window.height) / 2);
    const engine::Vec2 wanted = middle + (middle - drawnCentre(item));
    // The finger stays on the picture: a longer way takes more than one drag.
    return Drag{middle,
                engine::Vec2(std::clamp(wanted.x, kFingerMargin, window.width - kFingerMargin),
                             std::clamp(wanted.y, kHudHeight + kFingerMargin,
                                        window.height - kFingerMargin))};
}

bool ItemSpotter::isMoving() const {
    return scrollView().isGliding() || scrollView().isAnimatingScroll();
}
