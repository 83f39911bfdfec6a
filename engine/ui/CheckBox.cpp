/*
 * Shows a box from up to five child pictures and toggles it by touch. Every change of the
 * selected, enabled or pressed state ends in showCurrentImages(), which works out the visible
 * pictures afresh from the flags. A touch is claimed in touchBegan, followed while it moves, and
 * settled in touchEnded or touchCancelled; one flag marks that a touch is being followed and keeps
 * a second finger out until then.
 */
#include "engine/ui/CheckBox.h"

#include "engine/base/Create.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Sprite.h"
#include "engine/Stage.h"

namespace engine {

CheckBox* CheckBox::create(const std::string& background, const std::string& backgroundPressed,
                           const std::string& checkMark, const std::string& backgroundDisabled,
                           const std::string& checkMarkDisabled) {
    return engine::create<CheckBox>(&CheckBox::initWithFiles, background, backgroundPressed,
                                    checkMark, backgroundDisabled, checkMarkDisabled);
}

bool CheckBox::init() {
    return initWithFiles({}, {}, {}, {}, {});
}

// The picture becomes a child, which draws it, and the caller also stores it in a member to switch
// its visibility. An empty name gives null, which the other methods take as "no such picture".
Node* CheckBox::adopt(const std::string& fileName) {
    if (fileName.empty()) {
        return nullptr;
    }
    Sprite* sprite = Sprite::create(fileName);
    addChild(sprite);
    return sprite;
}

bool CheckBox::initWithFiles(const std::string& background, const std::string& backgroundPressed,
                             const std::string& checkMark, const std::string& backgroundDisabled,
                             const std::string& checkMarkDisabled) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    // Backgrounds first, so the check marks draw over them.
    background_ = adopt(background);
    backgroundPressed_ = adopt(backgroundPressed);
    backgroundDisabled_ = adopt(backgroundDisabled);
    checkMark_ = adopt(checkMark);
    checkMarkDisabled_ = adopt(checkMarkDisabled);
    // Without a background the content size stays zero, whatever the size of the other pictures.
    const Size size = background_ ? background_->contentSize() : Size();
    setContentSize(size);
    for (Node* child : children()) {
        child->setPosition(size.width / 2, size.height / 2);
    }
    showCurrentImages();

    TouchListener::listenFor(this,
                             {&CheckBox::touchBegan, &CheckBox::touchMoved, &CheckBox::touchEnded,
                              &CheckBox::touchCancelled},
                             true);
    return true;
}

void CheckBox::setSelected(bool selected) {
    selected_ = selected;
    showCurrentImages();
}

void CheckBox::setEnabled(bool enabled) {
    enabled_ = enabled;
    showCurrentImages();
}

// Picks at most one background and one check mark, then hides the rest. For a checked, disabled
// box that has a disabled background but no disabled mark, the disabled background and the normal
// mark show.
void CheckBox::showCurrentImages() {
    Node* back = background_.get();
    Node* mark = selected_ ? checkMark_.get() : nullptr;
    if (!enabled_) {
        if (backgroundDisabled_)
            back = backgroundDisabled_.get();
        if (mark && checkMarkDisabled_)
            mark = checkMarkDisabled_.get();
    } else if (pressed_ && backgroundPressed_) {
        back = backgroundPressed_.get();
    }
    for (Node* image : {background_.get(), backgroundPressed_.get(), backgroundDisabled_.get(),
                        checkMark_.get(), checkMarkDisabled_.get()}) {
        if (image)
            image->setVisible(image == back || image == mark);
    }
}

bool CheckBox::isInside(const Touch* touch) const {
    return Rect(Vec2(), contentSize()).containsPoint(convertTouchToNodeSpace(touch));
}

bool CheckBox::touchBegan(Touch* touch) {
    if (tracking_ || !enabled_ || !isVisibleWithAncestors() || !isInside(touch)) {
        return false;
    }
    tracking_ = true;
    pressed_ = true;
    showCurrentImages();
    return true;
}

void CheckBox::touchMoved(Touch* touch) {
    if (!tracking_) {
        return;
    }
    // Sliding off the box shows it unpressed, and sliding back presses it again; the touch is
    // followed throughout.
    pressed_ = isInside(touch);
    showCurrentImages();
}

void CheckBox::touchEnded(Touch* touch) {
    if (!tracking_) {
        return;
    }
    tracking_ = false;
    pressed_ = false;
    // The enabled state is tested again because the box may have been disabled since the touch
    // began.
    const bool toggle = enabled_ && isInside(touch);
    if (toggle) {
        selected_ = !selected_;
    }
    // State and pictures are settled before the callback runs, so it sees the box as it will stay
    // and may call setSelected() to change it back.
    showCurrentImages();
    if (toggle && changed_) {
        // The callback may remove the box or replace itself.
        RefPtr<CheckBox> keep(this);
        ChangeCallback changed = changed_;
        changed(this, selected_);
    }
}

void CheckBox::touchCancelled(Touch*) {
    tracking_ = false;
    pressed_ = false;
    showCurrentImages();
}

// A box that leaves the scene in the middle of a touch may not see its end. Were the tracking flag
// left set, touchBegan would refuse every later touch.
void CheckBox::onExit() {
    tracking_ = false;
    pressed_ = false;
    showCurrentImages();
    Node::onExit();
}

}  // namespace engine
