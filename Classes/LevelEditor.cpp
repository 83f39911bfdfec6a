/*
 * Lets a designer move, scale, turn and delete the items of the selected level and writes the
 * result to its layout file. init keeps the loader's report and each item's entry as loaded, and a
 * save measures the present items against them. Touches, arrow keys and buttons change an item's
 * pose and end in recordChange or record, which feed the undo and redo stacks. Items are found by
 * tag: pickedTag while a touch holds one, selectedTag for the buttons and keys afterwards. While
 * saving_ is set, new touches, edits, undo steps and saves are turned away.
 */
#include "LevelEditor.h"

#include <algorithm>
#include <functional>
#include <numbers>
#include <optional>
#include <string>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/fx/ZoomFlipTransition.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/KeyListener.h"
#include "engine/input/KeyPress.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/Stage.h"
#include "engine/ui/ImageMenuItem.h"
#include "engine/ui/Menu.h"
#include "GameManager.h"
#include "Item.h"
#include "ItemLayoutExport.h"
#include "MainMenuScene.h"
#include "Utils.h"

// While this is not 0, undo, redo and nudges are refused, so that they cannot change the item
// under the finger.
int LevelEditor::pickedTag = 0;

engine::Scene* LevelEditor::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (LevelEditor* layer = create())
        scene->addChild(layer);
    return scene;
}

LevelEditor* LevelEditor::create() {
    return engine::create<LevelEditor>(&LevelEditor::init);
}

bool LevelEditor::init() {
    if (!Layer::init())
        return false;
    engine::Stage* stage = engine::Stage::instance();
    const engine::Size window = Utils::windowSize();
    const engine::Vec2 origin = stage->visibleOrigin();

    // Side by side from the right edge, in this order from the right.
    struct Button {
        const char* picture;
        int slot;  // 0 is the rightmost
        void (LevelEditor::*handler)(engine::Ref*);
    };
    const Button buttons[] = {
        {"save.png", 2, &LevelEditor::menuPlayCallback},
        {"ZoomIn.png", 0, &LevelEditor::zoomInItem},
        {"ZoomOut.png", 1, &LevelEditor::zoomOutItem},
        {"RotateLeft.png", 3, &LevelEditor::rotateLeft},
        {"RotateRight.png", 4, &LevelEditor::rotateRight},
        {"del.png", 5, &LevelEditor::menuDelItem},
    };
    auto* menu = engine::Menu::create();
    for (const Button& button : buttons) {
        auto* item =
            engine::ImageMenuItem::create(button.picture, button.picture, this, button.handler);
        const engine::Size size = item->contentSize();
        // With buttons 60 wide in a window 1000 wide, slot 0 stands at x = 1000 - 4 - 30 = 966 and
        // slot 1 at 1000 - 4 - 90 - 4 = 902: 64 apart, which leaves the gap of 4. The sum uses the
        // button's own width, so the gaps come out even only for pictures of equal width.
        item->setPosition(window.width - kButtonGap - (button.slot + 0.5f) * size.width -
                              button.slot * kButtonGap,
                          origin.y + size.height);
        menu->addChild(item);
        const engine::Rect box = item->boundingBox();
        // A width of 0 marks a strip not begun yet. The first box is taken as it is, since joining
        // it with the empty one would stretch the strip to the layer's origin.
        if (buttonStrip_.size.width == 0)
            buttonStrip_ = box;
        const float left = std::min(buttonStrip_.minX(), box.minX());
        const float bottom = std::min(buttonStrip_.minY(), box.minY());
        buttonStrip_ = engine::Rect(left, bottom, std::max(buttonStrip_.maxX(), box.maxX()) - left,
                                    std::max(buttonStrip_.maxY(), box.maxY()) - bottom);
    }
    menu->setPosition(0, 0);
    addChild(menu, 1);

    GameManager* gm = GameManager::instance();
    // The load comes first: the report copied next describes it, and the level taken after that
    // holds the loaded items.
    gm->LoadLevelItems();
    layout_ = gm->layoutReport;
    const Level level = gm->GetSelectedLevel();

    LevelPicture::addTo(this, level);

    setTag(kLayerTag);
    size_t lifted = 0;
    for (Item* item : level.itemList) {
        // The entry is taken before the item may be lifted, so a lift counts as a change from the
        // file and goes into the next save.
        loaded_.push_back(ItemLayoutExport::entryFor(*item));
        lifted += keepClearOfButtons(item);
    }
    std::string opening = layout_.summary();
    if (lifted > 0) {
        if (!opening.empty())
            opening += '\n';
        opening += std::to_string(lifted) + (lifted == 1 ? " item lay" : " items lay") +
                   " under the buttons; lifted above them.";
    }
    if (!opening.empty()) {
        engine::Log::write("LevelEditor: " + opening);
        showNotice(opening, kOpeningNoticeSeconds);
    }

    engine::TouchListener::listenFor(this,
                                     {.began = &LevelEditor::onTouchBegan,
                                      .ended = &LevelEditor::onTouchEnded,
                                      .cancelled = &LevelEditor::onTouchCancelled},
                                     false);

    auto* keys = engine::KeyListener::create();
    keys->onKeyPressed = [this](const engine::KeyPress& press) { return onKeyPressed(press); };
    stage->eventDispatcher().addKeyListener(keys, this);
    return true;
}

// Touches --------------------------------------------------------------------

bool LevelEditor::onTouchBegan(engine::Touch* touch) {
    if (saving_)
        return false;
    const engine::Vec2 p = convertTouchToNodeSpace(touch);
    // The first in child order wins, even where a later item is drawn over it.
    for (engine::Node* child : children()) {
        // Tags from kFirstItemTag up mark the items; children with lower tags cannot be picked.
        if (child->tag() < kFirstItemTag || !child->boundingBox().containsPoint(p))
            continue;
        pickedTag = child->tag();
        auto* item = dynamic_cast<Item*>(child);
        // Taken before the item jumps to the finger below, so that undo returns it to where it lay
        // before the touch.
        if (item)
            pickedFrom_ = poseOf(item);
        child->setPosition(p);
        return true;
    }
    return false;
}

void LevelEditor::onTouchEnded(engine::Touch* touch) {
    if (pickedTag <= 0)
        return;
    const engine::Vec2 p = convertTouchToNodeSpace(touch);
    // The item is looked up again by tag. If it is no longer on the layer, nothing is recorded,
    // but the pick is still cleared.
    if (engine::Node* child = childByTag(pickedTag)) {
        child->setPosition(p);
        auto* item = dynamic_cast<Item*>(child);
        // The lift comes before recordChange, so the history holds the final place and one undo
        // takes back drop and lift together.
        if (item)
            keepClearOfButtons(item);
        engine::Log::writef("Tag: %i Pos: %f,%f", pickedTag, child->positionX(),
                            child->positionY());
        selectedTag = pickedTag;
        if (item)
            recordChange(item, pickedFrom_);
    }
    pickedTag = 0;
}

void LevelEditor::onTouchCancelled(engine::Touch*) {
    // The item stays where the touch took it; that is still one move.
    if (pickedTag <= 0)
        return;
    // selectedTag is left alone here, so the buttons go on acting on the item selected before this
    // touch.
    if (auto* item = dynamic_cast<Item*>(childByTag(pickedTag)))
        recordChange(item, pickedFrom_);
    pickedTag = 0;
}

// Keys -----------------------------------------------------------------------

bool LevelEditor::onKeyPressed(const engine::KeyPress& press) {
    using engine::KeyCode;
    using engine::KeyPress;
    if (saving_)
        return true;  // no edit while the layout is being written
    if (press.is(KeyCode::Z, KeyPress::kCtrl)) {
        undo();
        return true;
    }
    if (press.is(KeyCode::Z, KeyPress::kCtrl | KeyPress::kShift) ||
        press.is(KeyCode::Y, KeyPress::kCtrl)) {
        redo();
        return true;
    }
    // Apart from undo and redo, a press with any modifier but Shift is reported as not handled.
    if (press.modifiers() != KeyPress::kNoModifier && press.modifiers() != KeyPress::kShift) {
        return false;
    }
    const float step = press.shift() ? kShiftNudge : kNudge;
    switch (press.code()) {
        case KeyCode::Left:
            nudgeSelectedItem(engine::Vec2(-step, 0));
            return true;
        case KeyCode::Right:
            nudgeSelectedItem(engine::Vec2(step, 0));
            return true;
        case KeyCode::Up:
            nudgeSelectedItem(engine::Vec2(0, step));
            return true;
        case KeyCode::Down:
            nudgeSelectedItem(engine::Vec2(0, -step));
            return true;
        default:
            return false;
    }
}

void LevelEditor::nudgeSelectedItem(engine::Vec2 offset) {
    // A nudge during a touch would be recorded by itself and once more inside the touch's move,
    // which starts from pickedFrom_.
    if (pickedTag != 0)
        return;
    // Nudge and lift happen inside one change and so make one undo step. With the strip's top at
    // 80, an item at 81 nudged down by 10 lands at 71, is lifted to 81 again and leaves no step,
    // as its pose has not changed.
    changeSelectedItem([this, offset](Item& item) {
        item.setPosition(item.position() + offset);
        keepClearOfButtons(&item);
    });
}

bool LevelEditor::keepClearOfButtons(Item* item) const {
    const engine::Vec2 at = item->position();
    if (!buttonStrip_.containsPoint(at))
        return false;
    // Only the height changes. The extra unit puts the point past the strip's edge, so a second
    // call leaves the item where it is.
    item->setPosition(at.x, buttonStrip_.maxY() + 1);
    engine::Log::writef(
        "LevelEditor: \"%s\" at %.2f,%.2f lies under the buttons; moved to %.2f,%.2f",
        item->frameName.c_str(), at.x, at.y, item->positionX(), item->positionY());
    return true;
}

// Buttons --------------------------------------------------------------------

Item* LevelEditor::selectedItem() const {
    if (selectedTag == 0)
        return nullptr;
    return dynamic_cast<Item*>(childByTag(selectedTag));
}

void LevelEditor::zoomInItem(engine::Ref*) {
    scaleSelectedItem(0.1);
}

void LevelEditor::zoomOutItem(engine::Ref*) {
    scaleSelectedItem(-0.1);
}

void LevelEditor::rotateLeft(engine::Ref*) {
    turnSelectedItem(-5);
}

void LevelEditor::rotateRight(engine::Ref*) {
    turnSelectedItem(5);
}

void LevelEditor::scaleSelectedItem(double step) {
    changeSelectedItem([step](Item& item) {
        // itemScale and the node's own scale must change together: poseOf reads only itemScale,
        // and applyPose sets both from it.
        item.itemScale = static_cast<float>(static_cast<double>(item.itemScale) + step);
        item.setScale(item.itemScale);
    });
}

void LevelEditor::turnSelectedItem(float degrees) {
    changeSelectedItem([degrees](Item& item) {
        // The degrees are not wrapped, so turning on past 355 gives 360 and not 0. The radians are
        // worked out anew from the sum each time: 90 degrees give about 1.571.
        const float r = item.rotation() + degrees;
        item.setRotation(r);
        item.itemAngle = static_cast<float>(r * std::numbers::pi / 180);
    });
}

void LevelEditor::changeSelectedItem(const std::function<void(Item&)>& change) {
    Item* item = selectedItem();
    if (!item || saving_)
        return;
    // Comparing the poses before and after makes each call one undo step, however many properties
    // `change` sets, and no step when it sets nothing new.
    const Pose before = poseOf(item);
    change(*item);
    recordChange(item, before);
}

void LevelEditor::menuDelItem(engine::Ref*) {
    Item* item = selectedItem();
    if (!item || saving_)
        return;
    const auto& list = GameManager::instance()->selectedLevel.itemList;
    const auto at = std::find(list.begin(), list.end(), item);
    // An item that is not in the level's list has no index to come back to, so it is not deleted.
    if (at == list.end())
        return;
    Edit edit;
    edit.item = item;  // kept alive for an undo
    edit.deleted = true;
    // The index is noted before the removal, after which the item could no longer be found in the
    // list.
    edit.listIndex = static_cast<size_t>(at - list.begin());
    GameManager::instance()->RemoveItemFromeSelectedLevelList(item);
    record(std::move(edit));
}

// Saving ---------------------------------------------------------------------

void LevelEditor::menuPlayCallback(engine::Ref*) {
    if (saving_)
        return;
    const Level level = GameManager::instance()->GetSelectedLevel();
    for (const Item* item : level.itemList) {
        engine::Log::write(ItemLayoutExport::logLine(ItemLayoutExport::entryFor(*item)));
    }
    SaveItemstoFile([this](bool saved) {
        // The write ends later, when the designer may have left the editor; changing the scene
        // then would replace whatever is shown instead. SaveItemstoFile holds a reference to the
        // editor until this has run, so `this` is still valid.
        if (saved && isRunning()) {
            engine::Stage::instance()->replaceScene(engine::ZoomFlipTransition::create(
                1.0f, MainMenuScene::createScene(),
                engine::ZoomFlipTransition::Orientation::LeftOver));
        }
    });
}

void LevelEditor::SaveItemstoFile(std::function<void(bool saved)> finished) {
    // A call turned away here does not reach `finished`, unlike the refusals below, which call it
    // with false before this method returns.
    if (saving_)
        return;
    const Level level = GameManager::instance()->GetSelectedLevel();
    const std::string& layout = level.coordinatesFile;
    // Holds `finished` by reference, so it may be used only until `finished` is moved into `done`
    // below.
    const auto refuse = [this, &layout, &finished](const std::string& problem) {
        reportNotSaved(layout, problem);
        if (finished)
            finished(false);
    };
    std::string problem;
    // The path is checked first, so that a layout with no valid target does not use up the first
    // press over an unreadable file.
    if (ItemLayoutExport::targetPath(layout, &problem).empty()) {
        refuse(problem);
        return;
    }
    const bool replacing = layout_.unreadable();
    if (replacing && !replaceUnreadable_) {
        // The flag stays set, so another try after a failed write needs no further confirmation.
        replaceUnreadable_ = true;
        refuse("the file there could not be read (" + layout_.problem +
               "); press Save again to keep a copy of it beside it and write the layout");
        return;
    }
    std::vector<ItemLayoutExport::Entry> entries;
    entries.reserve(level.itemList.size());
    for (const Item* item : level.itemList)
        entries.push_back(ItemLayoutExport::entryFor(*item));
    // A file that was read is edited from its report, the entries as loaded and those of now;
    // otherwise the whole text is made from the entries. loaded_ is not renewed by a save, so a
    // second save in the same session again measures its changes from the opening state.
    std::optional<std::string> text =
        layout_.wasRead() ? ItemLayoutExport::editedText(layout_, loaded_, entries, &problem)
                          : ItemLayoutExport::documentText(entries);
    if (!text) {
        refuse(problem);
        return;
    }
    // Set before the write is handed over, so that the flag ends up cleared even if `done` were
    // called at once.
    saving_ = true;
    // The editor stays alive until it has heard how the save went.
    engine::RefPtr<LevelEditor> self(this);
    // `layout` refers into the local `level`; capturing it by value copies the string, which must
    // outlast this call.
    auto done = [self, layout, finished = std::move(finished)](bool written,
                                                               const std::string& why) {
        // Cleared before `finished` runs, so that `finished` may start another save.
        self->saving_ = false;
        if (!written) {
            self->reportNotSaved(layout, why);
        } else {
            // The file now holds what the editor shows.
            self->layout_.problem.clear();
        }
        if (finished)
            finished(written);
    };
    if (replacing) {
        ItemLayoutExport::keepAsideAndWrite(layout, std::move(*text), std::move(done));
    } else {
        ItemLayoutExport::write(layout, std::move(*text), std::move(done));
    }
}

void LevelEditor::reportNotSaved(const std::string& layout, const std::string& problem) {
    engine::Log::writef(
        "LevelEditor: the layout \"%s\" was not saved (%s); the edits stay in the editor",
        layout.c_str(), problem.c_str());
    showNotice("The layout was not saved\n" + layout + "\n" + problem);
}

void LevelEditor::showNotice(const std::string& text, float seconds) {
    // Only one notice stands at a time; a second would be drawn over the first at the same place.
    if (engine::Node* old = childByName(kNoticeName))
        old->removeFromParent();
    const engine::Size window = Utils::windowSize();
    // In a window 1000 wide the text gets 940, which leaves 30 free at each side; longer lines
    // wrap.
    auto* notice = engine::Label::createWithSystemFont(
        text, "Arial", 28, engine::Size(window.width - 60, 0), engine::TextHAlignment::Center);
    notice->setTextColor(engine::Color4B(255, 255, 255, 255));
    notice->enableOutline(engine::Color4B(120, 0, 0, 255), 3);
    notice->setPosition(window.width / 2, window.height * 3 / 4);
    notice->setName(kNoticeName);
    addChild(notice, 2);
    notice->runAction(engine::Sequence::create({
        engine::DelayTime::create(seconds),
        engine::CallFunc::create([notice] { notice->removeFromParent(); }),
    }));
}

// Undo history ---------------------------------------------------------------

LevelEditor::Pose LevelEditor::poseOf(const Item* item) {
    return Pose{item->position(), item->itemScale, item->rotation(), item->itemAngle};
}

void LevelEditor::applyPose(Item* item, const Pose& pose) {
    item->setPosition(pose.position);
    item->itemScale = pose.itemScale;
    item->setScale(pose.itemScale);
    item->setRotation(pose.rotation);
    // Restored from the pose and not worked out from the rotation, so the very value the item had
    // comes back without rounding.
    item->itemAngle = pose.itemAngle;
}

void LevelEditor::recordChange(Item* item, const Pose& before) {
    const Pose after = poseOf(item);
    // Returning before record also spares the redo steps: picking an item and putting it back
    // exactly does not clear them.
    if (after == before)
        return;
    Edit edit;
    edit.item = item;
    edit.before = before;
    edit.after = after;
    record(std::move(edit));
}

void LevelEditor::record(Edit edit) {
    undoSteps_.push_back(std::move(edit));
    // The undone steps start from a state that this new edit has replaced, so they can no longer
    // be made again.
    redoSteps_.clear();
}

bool LevelEditor::undo() {
    if (undoSteps_.empty() || pickedTag != 0 || saving_)
        return false;
    Edit edit = std::move(undoSteps_.back());
    undoSteps_.pop_back();
    if (edit.deleted) {
        restoreItem(edit.item.get(), edit.listIndex);
    } else {
        applyPose(edit.item.get(), edit.before);
    }
    // The item just changed becomes the selected one, so buttons and keys go on with it. The tag
    // is read before the edit is moved to the other stack.
    selectedTag = edit.item->tag();
    redoSteps_.push_back(std::move(edit));
    return true;
}

bool LevelEditor::redo() {
    if (redoSteps_.empty() || pickedTag != 0 || saving_)
        return false;
    Edit edit = std::move(redoSteps_.back());
    redoSteps_.pop_back();
    if (edit.deleted) {
        // The index stored at the first delete still fits: steps are undone and redone in strict
        // order, so the list is the same as it was then.
        GameManager::instance()->RemoveItemFromeSelectedLevelList(edit.item.get());
    } else {
        applyPose(edit.item.get(), edit.after);
    }
    selectedTag = edit.item->tag();
    undoSteps_.push_back(std::move(edit));
    return true;
}

void LevelEditor::restoreItem(Item* item, size_t listIndex) {
    auto& list = GameManager::instance()->selectedLevel.itemList;
    // An index past the end becomes the end, which keeps the insertion within the list.
    listIndex = std::min(listIndex, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(listIndex), item);
    item->setVisible(true);
    // Children are picked in the order they were added: add the item and the
    // ones after it again, so that the layer keeps the level's order.
    for (size_t i = listIndex; i < list.size(); ++i) {
        // Holds the item while it is off the layer, so that removing it cannot drop the last
        // reference.
        engine::RefPtr<Item> keep(list[i]);
        if (list[i]->parent() == this)
            removeChild(list[i], false);
        addChild(list[i], 0);
    }
}
