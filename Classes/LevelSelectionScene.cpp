/*
 * Shows the levels of the chosen category and passes the player's choice on. The init method reads
 * the progress once, builds one icon for each level from that copy and hands the icons to the
 * sliding grid. A tapped icon comes back to levelSelected as the sender, carrying its own level: a
 * locked one raises a short notice, an open one stores its index in the game manager before the
 * difficulty screen is built. Taps on icons and on the category button count only while this
 * screen is the running scene and no other is pending.
 */
#include "LevelSelectionScene.h"

#include "CategorySelectionScene.h"
#include "ChooseDifficulty.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/ScaleBy.h"
#include "engine/action/Sequence.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/fx/ShrinkGrowTransition.h"
#include "engine/fx/ZoomFlipTransition.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/services/Analytics.h"
#include "engine/Stage.h"
#include "engine/ui/ImageMenuItem.h"
#include "engine/ui/Menu.h"
#include "GameManager.h"
#include "LevelData.h"
#include "LevelEditor.h"
#include "LevelIconLayer.h"
#include "MainMenuScene.h"
#include "PageDots.h"
#include "SlidingMenuGrid.h"
#include "Utils.h"

// Static, so it is shared by successive instances of this screen. It is set when a lock notice
// goes up and cleared when the notice ends or the screen exits.
bool LevelSelectionScene::lockNoticeShowing = false;

engine::Scene* LevelSelectionScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (LevelSelectionScene* layer = create())
        scene->addChild(layer);
    return scene;
}

engine::Scene* LevelSelectionScene::createSceneWithNotice(const std::string& text) {
    engine::Scene* scene = createScene();
    engine::Label* notice = noticeLabel(text);
    notice->enableOutline(engine::Color4B{255, 255, 255, 255}, 3);
    notice->setName(kNoticeName);
    // The notice hangs on the scene beside the layer, not inside it, and z 6 puts it above the
    // layer.
    scene->addChild(notice, 6);
    // The action runs on the notice itself, so the pointer the callback captures is the action's
    // own target.
    notice->runAction(engine::Sequence::create({
        engine::DelayTime::create(kNoticeSeconds),
        engine::CallFunc::create([notice] { notice->removeFromParent(); }),
    }));
    return scene;
}

LevelSelectionScene* LevelSelectionScene::create() {
    return engine::create<LevelSelectionScene>(&LevelSelectionScene::init);
}

bool LevelSelectionScene::init() {
    if (!Layer::init())
        return false;
    GameManager::instance()->PlayMusic();
    const engine::Size window = Utils::windowSize();
    const engine::Size visible = engine::Stage::instance()->visibleSize();

    auto* background = engine::Sprite::create("LevelSelection.jpg");
    Utils::scaleSprite(background);
    background->setPosition(window.width / 2, window.height / 2);
    addChild(background, -1);

    // The player's progress opens levels and earns stars.
    LevelData progress;
    progress.loadProgress();
    // The screen works on this copy from here on; the local LevelData is gone when init returns.
    levels = progress.levels;
    std::vector<engine::MenuItem*> icons;
    for (size_t i = 0; i < levels.size(); ++i) {
        LevelIconLayer* icon =
            LevelIconLayer::create(this, &LevelSelectionScene::levelSelected, levels[i]);
        // The tag is the index in `levels`. The tap handler does not use it: it reads the level
        // the icon carries.
        icon->setTag(static_cast<int>(i));
        // Must be set before the icon enters the scene, since onEnter records this scale as the
        // one that presses shrink from and return to.
        icon->setScale(0.75f);
        if (levels[i].locked)
            icon->showLockMark();
        // Comes after showLockMark, which tints the children it finds; a star row added earlier
        // would be tinted with the picture.
        icon->showStars(LevelData::bestStars(levels[i]));
        icons.push_back(icon);
    }
    // Three columns and two rows make six icons to a page, so 13 levels need three pages.
    grid = SlidingMenuGrid::createWithArray(&icons, 3, 2,
                                            engine::Vec2(visible.width / 2, visible.height / 2),
                                            engine::Vec2(visible.width / 3.4f, 220), false);
    addChild(grid, 2, kGridTag);
    // Between the lower row of icons and the back button.
    if (PageDots* dots = PageDots::createFor(grid)) {
        dots->setPosition(window.width / 2, window.height / 7.5f);
        addChild(dots, 4, kPageDotsTag);
    }
    if (levels.empty()) {
        // An empty grid says why it is empty; back still leads out.
        auto* notice = engine::Label::createWithSystemFont(
            kNoLevelText, "Arial", 36, engine::Size(), engine::TextHAlignment::Center);
        notice->setTextColor(engine::Color4B(255, 255, 255, 255));
        notice->enableOutline(engine::Color4B(0, 0, 0, 255), 3);
        notice->setPosition(window.width / 2, window.height / 2);
        addChild(notice, 4, kNoLevelNoticeTag);
    }

    auto* next = engine::ImageMenuItem::create("level_next.png", "level_next.png", this,
                                               &LevelSelectionScene::menuLevelNext);
    next->setScale(0.4f);
    next->setPosition(window.width - window.width / 24, 0);
    auto* prev = engine::ImageMenuItem::create("level_prev.png", "level_prev.png", this,
                                               &LevelSelectionScene::menuLevelPrev);
    prev->setScale(0.4f);
    prev->setPosition(window.width / 24, 0);
    auto* arrows = engine::Menu::create({prev, next});
    // The menu sits at half the window's height and both arrows at y 0 inside it, which puts them
    // at mid-height near the side edges.
    arrows->setPosition(0, window.height / 2);
    addChild(arrows, 5);

    auto* back = engine::ImageMenuItem::create("BackButton.png", "BackButton.png", this,
                                               &LevelSelectionScene::menuBacktoCategory);
    back->setScale(0.7f);
    back->setPosition(window.width / 2, back->contentSize().height / 2);
    auto* backMenu = engine::Menu::create({back});
    backMenu->setPosition(0, 0);
    addChild(backMenu, 3, kBackMenuTag);

    auto* categories =
        engine::ImageMenuItem::create("CategoriesButton.png", "CategoriesButton1.png", this,
                                      &LevelSelectionScene::menuCategories);
    categories->setScale(0.7f);
    // Takes its height from the back button, so that one has to be positioned first.
    categories->setPosition(window.width - window.width / 8, back->positionY());
    auto* categoriesMenu = engine::Menu::create({categories});
    categoriesMenu->setPosition(0, 0);
    addChild(categoriesMenu, 3, kCategoriesMenuTag);
    return true;
}

void LevelSelectionScene::onExit() {
    Layer::onExit();
    // If the screen leaves before the notice has run its second, the callback that clears the flag
    // may not run. The flag outlives the screen, and left at true it would block lock notices on
    // later visits.
    lockNoticeShowing = false;
}

bool LevelSelectionScene::isStillShowing() const {
    const engine::Stage* stage = engine::Stage::instance();
    // Compares with the layer's direct parent, so the layer has to be an immediate child of its
    // scene, as createScene makes it.
    return stage->pendingScene() == nullptr && stage->runningScene() == parent();
}

void LevelSelectionScene::levelSelected(engine::Ref* sender) {
    auto* icon = dynamic_cast<LevelIconLayer*>(sender);
    // The icon calls back 0.1 s after the tap, and in that time another button may already have
    // asked for a different scene.
    if (!icon || !isStillShowing())
        return;
    const Level& level = icon->level;
    engine::Log::writef("%s", level.levelName.c_str());
    GameManager* gm = GameManager::instance();
    gm->PlayClickSound();
    // Returns before the index is stored, so a tap on a locked level leaves the earlier selection
    // as it was.
    if (level.locked) {
        showLockNotice(lockNoticeText(level));
        return;
    }
    // ChooseDifficulty::createScene takes no argument, so the choice travels through the game
    // manager. It is the level's own index that is stored, not the icon's position in the grid.
    gm->SetSelectedLevelIndex(level.levelIndex);
    engine::Analytics::logEvent(level.levelName);
    engine::Stage* stage = engine::Stage::instance();
    stage->spriteFrameCache().removeUnusedSpriteFrames();
    stage->replaceScene(
        engine::ShrinkGrowTransition::create(0.5f, ChooseDifficulty::createScene()));
}

engine::Label* LevelSelectionScene::noticeLabel(const std::string& text) {
    const engine::Size window = Utils::windowSize();
    auto* notice = engine::Label::createWithSystemFont(text, "Arial", 40, engine::Size(),
                                                       engine::TextHAlignment::Center,
                                                       engine::TextVAlignment::Top);
    notice->setTextColor(engine::Color4B{0, 0, 0, 255});
    notice->setPosition(window.width / 2, window.height / 4);
    return notice;
}

std::string LevelSelectionScene::lockNoticeText(const Level& level) {
    const GameManager* gm = GameManager::instance();
    // Looks up the preceding level in the catalogue. With one named "Garden" the notice reads
    // "Level Locked" and, on the next line, "Win Garden to open it"; when none is found, the first
    // line stands alone.
    const Level* before =
        LevelData::levelBefore(gm->categories, gm->selectedCategoryIndex, level.levelIndex);
    if (!before)
        return kLockNoticeText;
    return std::string(kLockNoticeText) + "\nWin " + before->levelName + " to open it";
}

void LevelSelectionScene::showLockNotice(const std::string& text) {
    // Further taps on locked icons are dropped while a notice is up: they neither stack labels nor
    // extend the time.
    if (lockNoticeShowing)
        return;
    engine::Scene* scene = engine::Stage::instance()->runningScene();
    if (!scene)
        return;
    lockNoticeShowing = true;
    engine::Label* notice = noticeLabel(text);
    notice->setTag(kLockNoticeTag);
    scene->addChild(notice, 6);
    // Growing by one percent is hardly visible; the action's length of one second is what times
    // the removal.
    notice->runAction(engine::Sequence::create({
        engine::ScaleBy::create(1.0f, 1.01f),
        engine::CallFunc::create([notice] {
            notice->removeFromParent();
            // The flag is static, so clearing it needs nothing from the notice just removed.
            lockNoticeShowing = false;
        }),
    }));
}

void LevelSelectionScene::menuLevelNext(engine::Ref*) {
    GameManager::instance()->PlayClickSound();
    // Pages count from 1 and wrap around: with three pages, a step from 3 gives 4, which becomes
    // 1.
    if (++pageCounter > grid->getPageCount())
        pageCounter = 1;
    grid->gotoPage(pageCounter);
}

void LevelSelectionScene::menuLevelPrev(engine::Ref*) {
    GameManager::instance()->PlayClickSound();
    // The same wrap backwards: from page 1 the counter falls to 0 and becomes the last page.
    if (--pageCounter < 1)
        pageCounter = grid->getPageCount();
    grid->gotoPage(pageCounter);
}

void LevelSelectionScene::menuBacktoCategory(engine::Ref*) {
    GameManager* gm = GameManager::instance();
    // The screen's list and its icons hold their own level records, so they do not depend on the
    // catalogue. A late tap on an icon stops at isStillShowing, before lockNoticeText would search
    // the emptied list.
    gm->categories.clear();
    gm->PlayClickSound();
    engine::Stage::instance()->replaceScene(MainMenuScene::createScene());
}

void LevelSelectionScene::menuCategories(engine::Ref*) {
    if (!isStillShowing())
        return;
    GameManager::instance()->PlayClickSound();
    engine::Stage::instance()->replaceScene(CategorySelectionScene::createScene());
}

void LevelSelectionScene::menuPlayCallback(engine::Ref*) {
    GameManager::instance()->PlayClickSound();
    engine::Stage::instance()->replaceScene(LevelEditor::createScene());
}

void LevelSelectionScene::menuGameEditorCallback(engine::Ref*) {
    GameManager* gm = GameManager::instance();
    gm->PlayClickSound();
    // Has to precede createScene, which is given no level and so relies on the manager's
    // selection.
    gm->SetSelectedLevel(editorLevel);
    engine::Stage::instance()->replaceScene(LevelEditor::createScene());
}

void LevelSelectionScene::menuCallBack(engine::Ref*) {
    GameManager::instance()->PlayClickSound();
    engine::Stage::instance()->replaceScene(engine::ZoomFlipTransition::create(
        1.0f, MainMenuScene::createScene(), engine::ZoomFlipTransition::Orientation::LeftOver));
}

void LevelSelectionScene::MenuSelectionHandler(engine::Ref*) {}

void LevelSelectionScene::LoadLevel(engine::Size size) {
    const engine::Vec2 origin = engine::Stage::instance()->visibleOrigin();
    // Reads the levels from the category itself, where init takes them from LevelData.
    const std::vector<Level> all = GameManager::instance()->GetSelectedCategory().levels;
    constexpr int kPerRow = 5;
    // Divisors of the height, top row first: for a height of 600 the rows sit at about 480, 314
    // and 156.
    const float rowHeights[] = {5.0f, 2.1f, 1.35f};
    engine::Menu* rows[3];
    for (int r = 0; r < 3; ++r) {
        rows[r] = engine::Menu::create();
        rows[r]->setContentSize(engine::Size(size.width, size.height / 3));
        rows[r]->setPosition(origin.x - size.width / 35, size.height - size.height / rowHeights[r]);
    }
    for (size_t i = 0; i < all.size(); ++i) {
        LevelIconLayer* icon = LevelIconLayer::create(nullptr, nullptr, nullptr, this,
                                                      &LevelSelectionScene::levelSelected, all[i]);
        // Fills row by row: index 7 goes to column 2 of row 1, both counted from 0.
        const int column = static_cast<int>(i % kPerRow);
        icon->setPosition(size.width / 5 * column + icon->contentSize().width / 2 + 25, 0);
        icon->setTag(1000 + static_cast<int>(i));
        // Icons past the third row are built but not shown.
        if (const size_t row = i / kPerRow; row < 3)
            rows[row]->addChild(icon);
    }
    for (int r = 0; r < 3; ++r)
        addChild(rows[r], r + 1);
}
