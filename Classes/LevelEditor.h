#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "ItemLayoutExport.h"
#include "LevelLayoutReport.h"
#include "LevelPicture.h"

namespace engine {
class KeyPress;
class Ref;
class Scene;
class Touch;
}  // namespace engine

class Item;

// The designer's editor of the selected level's item layout. A touch picks
// the first item under the finger and drops it where the touch ends; the
// buttons scale, turn and delete the item picked last; the save button logs
// the layout, writes it over the level's layout file and returns to the main
// menu once the file is written. Ctrl+Z undoes a move, scale, turn or delete, Ctrl+Shift+Z or
// Ctrl+Y redoes it; the arrow keys nudge the picked item by 1 design unit, by 10 with Shift. A save
// that cannot be written keeps the editor open, with the edits, a notice naming the reason and a
// log line.
//
// Nothing of the layout file is lost: a save changes in it only what the
// editor changed (the position, scale and turn of an item, a deleted item's
// entry) and keeps every other byte, and a file that could not be read at all
// is replaced only at a second press of Save, once a copy of it is kept
// beside it. The editor says on opening what it could not read. The buttons
// stand side by side in a strip at the bottom right, and no item's centre is
// ever left under it, so every item can be picked again.
class LevelEditor : public engine::Layer {
public:
    static constexpr int kLayerTag = 55;
    static constexpr int kFirstItemTag = LevelPicture::kFirstItemTag;
    // The name of the notice shown when a save fails, or on opening when the
    // layout was not wholly read.
    static constexpr const char* kNoticeName = "saveNotice";
    static constexpr float kNoticeSeconds = 4.0f;
    static constexpr float kOpeningNoticeSeconds = 8.0f;
    // The gap between two buttons and between the last one and the window's right edge.
    static constexpr float kButtonGap = 4.0f;
    static constexpr float kNudge = 1.0f;
    static constexpr float kShiftNudge = 10.0f;

    static engine::Scene* createScene();
    static LevelEditor* create();
    bool init() override;

    // Buttons; each does nothing while no item on the layer carries selectedTag.
    // Scale by +0.1 / -0.1, without limits.
    void zoomInItem(engine::Ref* sender);
    void zoomOutItem(engine::Ref* sender);
    // Turn by -5 / +5 degrees; itemAngle follows in radians.
    void rotateLeft(engine::Ref* sender);
    void rotateRight(engine::Ref* sender);
    // Takes the item out of the selected level and off the layer.
    void menuDelItem(engine::Ref* sender);
    // Logs every item and starts saving the layout file; once it is written,
    // leaves for the main menu. Ignored while a save is under way.
    void menuPlayCallback(engine::Ref* sender);

    // Writes the layout of the selected level's items over its layout file
    // (changing only what the editor changed in a file that was read), through the engine's file
    // writer, so the frame never waits for the disk. `finished` hears on the
    // main thread whether the file was written; a failure also gives a log
    // line and a notice and keeps the edits. Until then the editor takes no
    // edits and no second save. Over a file the loader could not read, the
    // first save is refused with a notice; the next one keeps the file aside
    // and writes.
    void SaveItemstoFile(std::function<void(bool saved)> finished = {});
    bool isSaving() const { return saving_; }

    // Takes back the last edit not taken back yet / makes it again; false when
    // there is none. Ignored while a touch holds a picked item or a save is
    // under way.
    bool undo();
    bool redo();
    // Moves the selected item by `offset` design units, as one edit.
    void nudgeSelectedItem(engine::Vec2 offset);

    // The box the buttons cover, in the layer's coordinates.
    engine::Rect buttonStrip() const { return buttonStrip_; }

    // Tag of the item the buttons act on; 0 for none.
    int selectedTag = 0;
    // Tag of the item picked by the touch in progress; 0 between touches.
    static int pickedTag;

private:
    // Where an item stands and how it is turned and scaled.
    struct Pose {
        engine::Vec2 position;
        float itemScale = 1;
        float rotation = 0;   // degrees, as shown
        float itemAngle = 0;  // radians, as exported
        bool operator==(const Pose&) const = default;
    };
    // One step of the undo history.
    struct Edit {
        engine::RefPtr<Item> item;
        Pose before;
        Pose after;
        bool deleted = false;  // a delete; `listIndex` is where the item stood
        size_t listIndex = 0;
    };

    bool onTouchBegan(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void onTouchCancelled(engine::Touch* touch);
    bool onKeyPressed(const engine::KeyPress& press);

    // The item on the layer that carries selectedTag, or null.
    Item* selectedItem() const;
    // Applies `change` to the selected item, if any, as one edit.
    void changeSelectedItem(const std::function<void(Item&)>& change);
    void scaleSelectedItem(double step);
    void turnSelectedItem(float degrees);
    static Pose poseOf(const Item* item);
    static void applyPose(Item* item, const Pose& pose);
    // Records the change of `item` from `before` to its pose now, if any.
    void recordChange(Item* item, const Pose& before);
    void record(Edit edit);
    void deleteItem(Item* item, bool recorded);
    // Puts a deleted item back into the level and on the layer where it was.
    void restoreItem(Item* item, size_t listIndex);
    void showNotice(const std::string& text, float seconds = kNoticeSeconds);
    // The log line and the notice of a save that did not happen, and why.
    void reportNotSaved(const std::string& layout, const std::string& problem);
    // Moves `item` just above the button strip when its centre lies in it; true if it moved.
    bool keepClearOfButtons(Item* item) const;

    std::vector<Edit> undoSteps_;
    std::vector<Edit> redoSteps_;
    Pose pickedFrom_;
    bool saving_ = false;
    // What the loader made of the layout file.
    LevelLayoutReport layout_;
    // The items as the loader placed them: a save changes in the file only what differs.
    std::vector<ItemLayoutExport::Entry> loaded_;
    // The designer pressed Save once over a layout that could not be read.
    bool replaceUnreadable_ = false;
    engine::Rect buttonStrip_;
};
