#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "Level.h"

namespace engine {
class Label;
class Ref;
class Scene;
}  // namespace engine

class SlidingMenuGrid;

// The levels of the selected category as icons in a paged grid of three
// columns and two rows, with arrows that step through the pages, dots that
// show the page, a back button to the main menu and a button to the category
// screen. The player's progress opens levels (a level is open when the catalogue
// says so or when the level before it was won) and shows each level's best
// result as stars. An open level leads to the difficulty screen; a locked one,
// marked with a lock, shows "Level Locked" and which level to win to open it,
// for about a second, and changes nothing.
class LevelSelectionScene : public engine::Layer {
public:
    static constexpr int kGridTag = 100;
    static constexpr int kBackMenuTag = 2;
    static constexpr int kPageDotsTag = 101;
    static constexpr int kCategoriesMenuTag = 3;
    static constexpr int kLockNoticeTag = 9000;
    static constexpr const char* kLockNoticeText = "Level Locked";
    // Shown in place of the grid when the category has no level.
    static constexpr int kNoLevelNoticeTag = 9002;
    static constexpr const char* kNoLevelText = "This category has no level to play";

    static engine::Scene* createScene();
    // The same, showing `text` for kNoticeSeconds: why the player is back here.
    static engine::Scene* createSceneWithNotice(const std::string& text);
    static constexpr const char* kNoticeName = "levelNotice";
    static constexpr float kNoticeSeconds = 3.0f;
    static LevelSelectionScene* create();
    bool init() override;
    // A notice still showing leaves with the screen, so the next one may show.
    void onExit() override;

    // A level icon was tapped (the sender is its LevelIconLayer).
    void levelSelected(engine::Ref* sender);
    // The arrows step the screen's own page counter, which swipes do not change.
    void menuLevelNext(engine::Ref* sender);
    void menuLevelPrev(engine::Ref* sender);
    // Empties the catalogue (the next play reads it again) and returns to the main menu.
    void menuBacktoCategory(engine::Ref* sender);
    // Opens the category screen, which leads to the levels of any category.
    void menuCategories(engine::Ref* sender);

    // Not bound to any control.
    // Opens the level editor on the selected level.
    void menuPlayCallback(engine::Ref* sender);
    // Opens the level editor on `editorLevel`.
    void menuGameEditorCallback(engine::Ref* sender);
    // Flips back to the main menu; the catalogue stays loaded.
    void menuCallBack(engine::Ref* sender);
    void MenuSelectionHandler(engine::Ref* sender);
    // An alternative layout: three rows of five lock-mark icons in `size`.
    void LoadLevel(engine::Size size);

    SlidingMenuGrid* grid = nullptr;
    int pageCounter = 1;
    std::vector<Level> levels;
    Level editorLevel;

    // True while a "Level Locked" notice is on screen.
    static bool lockNoticeShowing;

private:
    // False once this screen has asked for another one: late taps are ignored.
    bool isStillShowing() const;
    // "Level Locked", and below it which level to win to open `level`.
    static std::string lockNoticeText(const Level& level);
    void showLockNotice(const std::string& text);
    // A notice in the screen's black text, a quarter of the height up.
    static engine::Label* noticeLabel(const std::string& text);
};
