/*
 * Builds a menu from its items and leads one touch at a time through it. touchBegan claims a touch
 * by setting tracking_, and the later handlers return at once while that flag is off. Item calls
 * may remove the menu or its items, so the handlers hold a reference to the menu and update its
 * state before calling out.
 */
#include "engine/ui/Menu.h"

#include "engine/base/Create.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/Stage.h"
#include "engine/ui/MenuItem.h"

namespace engine {

Menu* Menu::create() {
    return createWithItems({});
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithItems(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    return engine::create<Menu>(&Menu::initWithItems, items);
}

bool Menu::init() {
    return initWithItems({});
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) {
        return false;
    }
    setCascadeOpacityEnabled(true);
    enabled_ = true;
    for (MenuItem* item : items) {
        if (item)
            addChild(item);
    }
    TouchListener::listenFor(
        this, {&Menu::touchBegan, &Menu::touchMoved, &Menu::touchEnded, &Menu::touchCancelled},
        true);
    return true;
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    const Vec2 location = convertTouchToNodeSpace(touch);
    const auto& children = this->children();
    // A hidden or disabled item is passed over, not treated as a block, so a lower item at the
    // same point can still be hit.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() &&
            item->rect().containsPoint(location)) {
            return item;
        }
    }
    return nullptr;
}

void Menu::dropHighlight() {
    // highlighted_ is emptied before unselected() runs, so a nested onExit finds nothing to
    // unselect a second time. The local reference keeps the item alive through the call.
    if (RefPtr<MenuItem> item = std::move(highlighted_)) {
        item->unselected();
    }
}

bool Menu::touchBegan(Touch* touch) {
    if (tracking_ || !enabled_ || !isVisibleWithAncestors()) {
        return false;
    }
    MenuItem* item = itemForTouch(touch);
    if (!item) {
        return false;
    }
    RefPtr<Menu> keep(this);
    tracking_ = true;
    highlighted_ = item;
    item->selected();
    return true;
}

void Menu::touchMoved(Touch* touch) {
    if (!tracking_) {
        return;
    }
    RefPtr<Menu> keep(this);
    MenuItem* item = itemForTouch(touch);
    if (item == highlighted_.get()) {
        return;
    }
    dropHighlight();
    // Unselecting may have ended the touch (the menu left the stage).
    if (tracking_ && item) {
        highlighted_ = item;
        item->selected();
    }
}

void Menu::touchEnded(Touch* touch) {
    if (!tracking_) {
        return;
    }
    RefPtr<Menu> keep(this);
    // Found before the highlight is dropped, while rect() still uses the scale noted at selection.
    // The reference keeps the item alive if unselected() removes it from the menu.
    RefPtr<MenuItem> target(itemForTouch(touch));
    tracking_ = false;
    dropHighlight();
    if (target) {
        target->activate();
    }
}

void Menu::touchCancelled(Touch*) {
    if (!tracking_) {
        return;
    }
    RefPtr<Menu> keep(this);
    tracking_ = false;
    dropHighlight();
}

void Menu::onExit() {
    // A menu that leaves the stage lets go of the touch it holds.
    if (tracking_) {
        tracking_ = false;
        dropHighlight();
    }
    Layer::onExit();
}

}  // namespace engine
