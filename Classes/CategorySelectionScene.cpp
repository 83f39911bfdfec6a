/*
 * Builds the category screen and turns its taps into a scene change. init copies the loaded
 * catalogue from GameManager, makes one icon and one caption per category, and hands them to a
 * paged grid. A tap on a picture and the select button both end in chooseShownCategory, which
 * stores the grid's page in GameManager and then opens the level selection. The arrows drive the
 * grid through pageCounter, a page number that starts at 1.
 */
#include "CategorySelectionScene.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/Stage.h"
#include "engine/ui/ImageMenuItem.h"
#include "engine/ui/Menu.h"
#include "GameManager.h"
#include "LevelIconLayer.h"
#include "LevelSelectionScene.h"
#include "MainMenuScene.h"
#include "PageDots.h"
#include "SlidingMenuGrid.h"
#include "Utils.h"

namespace {

void playClick() {
    engine::AudioEngine::instance().playEffect("Click.mp3", false, 1.0, 0.0, 1.0);
}

}  // namespace

engine::Scene* CategorySelectionScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    // When the layer cannot be created, the scene is returned without it, so the caller still has
    // a scene to show.
    if (CategorySelectionScene* layer = create())
        scene->addChild(layer);
    return scene;
}

CategorySelectionScene* CategorySelectionScene::create() {
    return engine::create<CategorySelectionScene>(&CategorySelectionScene::init);
}

bool CategorySelectionScene::init() {
    if (!Layer::init())
        return false;
    const engine::Size window = Utils::windowSize();
    const engine::Size visible = engine::Stage::instance()->visibleSize();

    auto* background = engine::Sprite::create("LevelSelection.png");
    Utils::scaleSprite(background);
    background->setPosition(window.width / 2, window.height / 2);
    addChild(background, -1);

    auto* next = engine::ImageMenuItem::create("level_next.png", "level_next.png", this,
                                               &CategorySelectionScene::menuCategoryNext);
    next->setPosition(window.width - window.width / 12, 0);
    auto* prev = engine::ImageMenuItem::create("level_prev.png", "level_prev.png", this,
                                               &CategorySelectionScene::menuCategoryPrev);
    prev->setPosition(window.width / 12, 0);
    // The items' positions are relative to the menu, which sits at half the window's height, so
    // their y of 0 means mid-height. In a window 960 wide the arrows stand at x 80 and x 880.
    auto* arrows = engine::Menu::create({prev, next});
    arrows->setPosition(0, window.height / 2);
    addChild(arrows, 5);

    GameManager* gm = GameManager::instance();
    // The load must come before the two reads below; it returns at once when the catalogue is
    // already there. The scene then works on its own copy, in the same order as GameManager's
    // list, so an index means the same category in both.
    gm->LoadCategoryListFromFile();
    categoryCount = static_cast<int>(gm->categories.size());
    categories = gm->categories;

    std::vector<engine::MenuItem*> icons;
    for (int i = 0; i < categoryCount; ++i) {
        LevelIconLayer* icon = LevelIconLayer::create(
            this, &CategorySelectionScene::MenuSelectionHandler, categories[i]);
        icon->setTag(i);
        icon->setScale(1.1f);
        icons.push_back(icon);
    }
    // One row and one column put a single icon on a page, which is what lets a page number stand
    // for a category.
    grid = SlidingMenuGrid::createWithArray(&icons, 1, 1,
                                            engine::Vec2(visible.width / 2, visible.height / 2),
                                            engine::Vec2(visible.width / 3, 50), false);
    // Pages are numbered from 1 here while the vector counts from 0, so page 1 takes its caption
    // from categories[0].
    for (int page = 1; page <= categoryCount; ++page) {
        auto* caption = engine::Label::createWithSystemFont(
            categories[page - 1].categoryName, "Helvetica", 50, engine::Size(400, 260),
            engine::TextHAlignment::Center, engine::TextVAlignment::Top);
        caption->setTextColor(engine::Color4B{0, 0, 0, 255});
        grid->setPageLabel(page, caption, true);
    }
    pageCounter = 1;
    addChild(grid, 2, kGridTag);
    // Under the picture, above the select and back buttons.
    if (PageDots* dots = PageDots::createFor(grid)) {
        dots->setPosition(window.width / 2, window.height / 4.5f);
        addChild(dots, 4, kPageDotsTag);
    }

    auto* select = engine::ImageMenuItem::create("SelectButton.png", "SelectButton1.png", this,
                                                 &CategorySelectionScene::categorySelected);
    select->setPosition(window.width / 1.11f, 0);
    auto* back = engine::ImageMenuItem::create("BackButton.png", "BackButton1.png", this,
                                               &CategorySelectionScene::menuBacktoMainMenu);
    back->setPosition(window.width / 10, 0);
    auto* buttons = engine::Menu::create({select, back});
    buttons->setPosition(0, window.height / 10);
    addChild(buttons, 3, kButtonMenuTag);
    return true;
}

void CategorySelectionScene::chooseShownCategory() {
    // With no categories there is no page that stands for one, so the screen stays as it is.
    if (categoryCount == 0) {
        engine::Log::write("CategorySelectionScene: no category loaded; nothing to choose");
        return;
    }
    // The page is asked of the grid and not taken from pageCounter, which a swipe leaves behind.
    // The choice is stored before the next scene is created, so it is in place while that scene is
    // set up.
    GameManager::instance()->SetSelectedCategory(grid->getCurrentPage());
    playClick();
    engine::Stage::instance()->replaceScene(LevelSelectionScene::createScene());
}

void CategorySelectionScene::MenuSelectionHandler(engine::Ref* sender) {
    // The tag is read just for the log. A sender that is not a node skips the log line, and the
    // choice still goes ahead.
    if (auto* icon = dynamic_cast<engine::Node*>(sender))
        engine::Log::writef("%i", icon->tag());
    chooseShownCategory();
}

void CategorySelectionScene::categorySelected(engine::Ref*) {
    chooseShownCategory();
}

void CategorySelectionScene::menuCategoryNext(engine::Ref*) {
    playClick();
    // Steps past the last page wrap to the first: with 3 pages, 3 becomes 4 and then 1.
    if (++pageCounter > grid->getPageCount())
        pageCounter = 1;
    grid->gotoPage(pageCounter);
}

void CategorySelectionScene::menuCategoryPrev(engine::Ref*) {
    // The first page wraps to the last: with 3 categories, 1 becomes 0 and then 3.
    if (--pageCounter < 1)
        pageCounter = categoryCount;
    grid->gotoPage(pageCounter);
}

void CategorySelectionScene::menuBacktoMainMenu(engine::Ref*) {
    playClick();
    engine::Stage::instance()->replaceScene(MainMenuScene::createScene());
}
