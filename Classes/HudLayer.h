#pragma once

#include <vector>

#include "engine/scene/Layer.h"

namespace engine {
class ImageMenuItem;
class Label;
class Menu;
class Ref;
}  // namespace engine

class GameScene;

// The heads-up layer over the play: countdown, items-left counter, the words
// (or the picture strip) of the items to find, and the hint, zoom and pause
// buttons with their dialogs.
class HudLayer : public engine::Layer {
public:
    static HudLayer* create();
    bool init() override;
    // Stops observing "ItemFound" (also when it never entered the stage).
    ~HudLayer() override;
    void onExit() override;

    // Refreshes the word list and the counter after a find.
    void ItemFound(engine::Ref* sender);
    // Shows the remaining time and takes a second off, unless paused or the
    // play has ended.
    void countdownTick(float dt);
    // True when `worldPoint` lies on the list panel's tab that holds the timer,
    // the part of the bar that rises over the bottom of the picture's view.
    bool isOnTimerTab(engine::Vec2 worldPoint) const;

    // Hint and zoom buttons.
    void menuHintCallback(engine::Ref* sender);
    void zoomIn(engine::Ref* sender);
    void zoomOut(engine::Ref* sender);
    // After a pinch or the wheel: the zoom-in button at the normal scale, else the zoom-out one.
    void showZoomButtonFor(float scale);

    // Pause and settings dialogs.
    void pauseCallback(engine::Ref* sender);
    void resumeCallback(engine::Ref* sender);
    void ShowPasusedDialog();
    void ShowSettingsDialog(engine::Ref* sender);
    void menuMainMenuCallback(engine::Ref* sender);

    engine::ImageMenuItem* hintItem = nullptr;
    GameScene* gameScene = nullptr;
    engine::Menu* hudMenu = nullptr;
    engine::ImageMenuItem* zoomInItem = nullptr;
    engine::ImageMenuItem* zoomOutItem = nullptr;
    std::vector<engine::Label*> wordLabels;

    // Hints given since the program started; every second one asks for an advertisement.
    static int hintCounter;

    static constexpr int kTimerTag = 11;
    static constexpr int kItemsLeftTag = 4001;
    static constexpr int kPauseDialogTag = 8500;
    static constexpr int kSettingsDialogTag = 8502;
    static constexpr int kItemListTag = 8900;

    // The word labels share the bar between the pause button and the items-left plate in
    // three equal columns, kWordGap apart and from both. A word shows whole at kWordScale
    // when it fits its column, else smaller down to kMinWordScale, else cut with "...".
    static constexpr float kWordScale = 0.85f;
    static constexpr float kMinWordScale = 0.6f;
    static constexpr float kWordGap = 10;

private:
    engine::Node* listPanel_ = nullptr;

    // Places the word labels in their columns; `pause` is the pause button, `plate` the
    // items-left plate.
    void layOutWordLabels(const engine::Node& pause, const engine::Node& plate);
    void showWordsOfFindList();
    void endOfHint();
    // A transparent dialog of the background picture's size, centred; the
    // background sits in it at z-order 2. Returns the dialog; (w, h) is the picture's size.
    engine::Node* makeDialog(const char* background, int tag, engine::Size& pictureSize);

    // The width each word label may take, in the layer's units.
    float wordSlotWidth_ = 0;
};
