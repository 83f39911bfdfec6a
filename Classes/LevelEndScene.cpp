/*
 * Shows how a round ended, as time up or level complete, with the items found or the score, and
 * offers the ways on. init reads the round's state from GameManager, stores a win when the time
 * had not run out, and shifts the whole layer so that the result picture stands in the middle of
 * the window. Each button handler plays the click and passes goTo a function that makes the next
 * scene, so any change of the selected level has to come before that call.
 */
#include "LevelEndScene.h"

#include "engine/base/Create.h"
#include "engine/fx/ShrinkGrowTransition.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/Stage.h"
#include "engine/ui/ImageMenuItem.h"
#include "engine/ui/Menu.h"
#include "GameManager.h"
#include "GameScene.h"
#include "LevelData.h"
#include "MainMenuScene.h"
#include "Utils.h"

namespace {

// The click of these buttons is not switched off with the sound effects.
void click() {
    engine::AudioEngine::instance().playEffect("Click.mp3", false, 1.0f, 0.0f, 1.0f);
}

// Purges the cached data, then makes the next scene: a scene made first would
// lose to the purge the sprite frames it loaded but does not show yet.
void goTo(engine::Scene* (*makeScene)()) {
    engine::Stage* stage = engine::Stage::instance();
    stage->purgeCachedData();
    stage->replaceScene(engine::ShrinkGrowTransition::create(1.0f, makeScene()));
}

}  // namespace

engine::Scene* LevelEndScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (LevelEndScene* layer = create())
        scene->addChild(layer);
    GameManager::instance()->showAds();
    return scene;
}

LevelEndScene* LevelEndScene::create() {
    return engine::create<LevelEndScene>(&LevelEndScene::init);
}

int LevelEndScene::score(int remainingTime, int wrongClicks) {
    // 42 seconds left and 3 wrong clicks give 4200 - 30 = 4170. There is no lower limit: 0 seconds
    // and 5 wrong clicks give -50.
    return remainingTime * 100 - wrongClicks * 10;
}

std::string LevelEndScene::scoreText(int remainingTime, int wrongClicks) {
    return format("Total Score:\t %d\n Wrong Clicks: \t\t %d", score(remainingTime, wrongClicks),
                  wrongClicks);
}

std::string LevelEndScene::foundText(int found, int total) {
    return format("Items Found:\t %d of %d", found, total);
}

void LevelEndScene::addResultText(const std::string& text, engine::Vec2 origin) {
    const engine::Size window = Utils::windowSize();
    auto* label = engine::Label::createWithBMFont(
        "Futura.txt", "Total Score:", engine::TextHAlignment::Left, 0, engine::Vec2());
    label->setString(text);
    label->setScale(1.55f);
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    // `origin` is the layer's own offset in the window; taking it off turns a window position into
    // a layer position. With a window 1000 wide and an offset of 200, the text starts at 285.7 -
    // 200 = 85.7 in the layer.
    label->setPosition(window.width / 3.5f - origin.x, window.height / 2 - origin.y);
    addChild(label, 2);
}

bool LevelEndScene::init() {
    if (!Layer::init())
        return false;
    GameManager* gm = GameManager::instance();
    const engine::Size window = Utils::windowSize();
    const float width = window.width, height = window.height;

    auto* result = engine::Sprite::create(gm->timeUp ? "time-up.png" : "level_complete.png");
    const engine::Size picture = result->contentSize();
    const float pw = picture.width, ph = picture.height;
    // The offset that centres the picture: 1000 / 2 - 600 / 2 = 200. With the layer moved there,
    // the picture's lower left corner is the layer's (0, 0), and the buttons can be placed as
    // fractions of the picture.
    const float ox = width / 2 - pw / 2, oy = height / 2 - ph / 2;
    result->setPosition(pw / 2, ph / 2);
    setPosition(ox, oy);

    auto* background = engine::Sprite::create(gm->GetSelectedLevel().backgroundName);
    Utils::scaleSprite(background);
    // The layer's offset is taken off again, so the background is centred on the window and not on
    // the picture.
    background->setPosition(width / 2 - ox, height / 2 - oy);
    addChild(background, -1);
    addChild(result, 0);

    auto* menuButton = engine::ImageMenuItem::create(
        "LevelCompleteMenuBtn.png", "LevelCompleteMenuBtn1.png", this, &LevelEndScene::menu);
    auto* restartButton = engine::ImageMenuItem::create("RestartBtn.png", "RestartBtn1.png", this,
                                                        &LevelEndScene::restart);
    const float mw = menuButton->contentSize().width;
    // A round lost to the clock stores no win and offers no next level.
    if (gm->timeUp) {
        // The two buttons stand evenly about the picture's middle: a width of 90 puts them 60 to
        // either side.
        menuButton->setPosition(pw / 2 - mw / 1.5f, ph * 0.15f);
        restartButton->setPosition(pw / 2 + mw / 1.5f, ph * 0.15f);
        auto* buttons = engine::Menu::create({menuButton, restartButton});
        buttons->setPosition(0, 0);
        addChild(buttons, 1);
        // Found is the total less what remains: 12 to find with 5 left gives 7.
        addResultText(foundText(gm->itemsToFind - gm->TotalItemsRemaining(), gm->itemsToFind),
                      engine::Vec2(ox, oy));
        return true;
    }
    // Stored while the scene is being built, so the win is kept whichever button follows. The
    // score comes from the same function as the text shown, so the two agree.
    LevelData::recordWin(gm->GetSelectedLevel(), gm->difficulty,
                         score(gm->remainingTime, gm->wrongClicks));
    auto* nextButton = engine::ImageMenuItem::create("NextLevelBtn.png", "NextLevelBtn1.png", this,
                                                     &LevelEndScene::next);
    // The three centres lie at about 0.23, 0.5 and 0.78 of the picture's width.
    menuButton->setPosition(pw / 4.4f, ph * 0.15f);
    restartButton->setPosition(pw / 2, ph * 0.15f);
    nextButton->setPosition(pw / 1.29f, ph * 0.15f);
    auto* buttons = engine::Menu::create({menuButton, restartButton, nextButton});
    buttons->setPosition(0, 0);
    addChild(buttons, 1);
    addResultText(scoreText(gm->remainingTime, gm->wrongClicks), engine::Vec2(ox, oy));
    return true;
}

void LevelEndScene::menu(engine::Ref*) {
    click();
    goTo(&MainMenuScene::createScene);
}

void LevelEndScene::restart(engine::Ref*) {
    click();
    // The selected level is not touched, so the same level is played again.
    goTo(&GameScene::createScene);
}

void LevelEndScene::next(engine::Ref*) {
    // The selection moves on before goTo makes the game scene; made earlier, that scene would find
    // the finished level still selected.
    GameManager::instance()->SelectNextLevel();
    click();
    goTo(&GameScene::createScene);
}
