/*
 * Shows the title screen with play, exit and share buttons and decides whether play may go on. A
 * press on play reads the catalogue and selects its first category; only if that category has
 * levels does the screen change, otherwise a short notice explains why nothing happened. Exit
 * switches both menus off and ends the game after a pause. The menus, the share buttons and the
 * notice are found again by tag, so the tags set while building have to match those the handlers
 * look up.
 */
#include "MainMenuScene.h"

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveBy.h"
#include "engine/action/Sequence.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/fx/PageTurnTransition.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Analytics.h"
#include "engine/services/AudioEngine.h"
#include "engine/Stage.h"
#include "engine/ui/ImageMenuItem.h"
#include "engine/ui/Menu.h"
#include "GameManager.h"
#include "LevelSelectionScene.h"
#include "Utils.h"

namespace {

constexpr float kNoticeSeconds = 2.0f;

}  // namespace

engine::Scene* MainMenuScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (MainMenuScene* layer = create())
        scene->addChild(layer);
    return scene;
}

MainMenuScene* MainMenuScene::create() {
    return engine::create<MainMenuScene>(&MainMenuScene::init);
}

bool MainMenuScene::init() {
    if (!Layer::init())
        return false;
    GameManager::instance()->PreloadSoundEffectAndMusic();
    GameManager::instance()->PlayMusic();

    engine::Stage* stage = engine::Stage::instance();
    const engine::Size window = Utils::windowSize();
    const engine::Size visible = stage->visibleSize();
    const engine::Vec2 origin = stage->visibleOrigin();

    auto* play = engine::ImageMenuItem::create("PlayButton.png", "PlayButton1.png", this,
                                               &MainMenuScene::menuPlayCallback);
    // Item positions are relative to playMenu, which stands at the middle of the visible width and
    // a quarter of its height, so x 0 means centred. With an origin at 0 and pictures 100 high,
    // play sits 100 above that point and exit 10 above it.
    play->setPosition(0, origin.y + play->contentSize().height);
    play->setScale(0.8f);
    auto* exit = engine::ImageMenuItem::create("Exit.png", "Exit1.png", this,
                                               &MainMenuScene::menuCloseCallback);
    exit->setPosition(0, origin.y + exit->contentSize().height / 10);
    exit->setScale(0.8f);

    struct ShareButton {
        int tag;
        const char* normal;
        const char* pressed;
        float heights;  // y in Facebook button heights
    };
    // Facebook has to stay first: its height is the unit for all three positions and is still 0
    // until its item is built. With a height of 80 the buttons stand at 360, 240 and 120.
    const ShareButton shareButtons[] = {
        {kFacebookTag, "facebook.png", "facebook1.png", 4.5f},
        {kTwitterTag, "twitter.png", "twitter1.png", 3.0f},
        {kWhatsAppTag, "whatsapp.png", "whatsapp1.png", 1.5f},
    };
    auto* shareMenu = engine::Menu::create();
    float facebookHeight = 0;
    for (const ShareButton& button : shareButtons) {
        auto* item = engine::ImageMenuItem::create(button.normal, button.pressed, this,
                                                   &MainMenuScene::menuShareCallBack);
        if (button.tag == kFacebookTag)
            facebookHeight = item->contentSize().height;
        item->setTag(button.tag);
        item->setPosition(0, button.heights * facebookHeight);
        shareMenu->addChild(item);
    }

    auto* playMenu = engine::Menu::create({play});
    playMenu->addChild(exit);
    playMenu->setPosition(visible.width / 2, visible.height / 4);
    playMenu->setTag(kPlayMenuTag);

    auto* background = engine::Sprite::create("MainBackground.jpg");
    background->setPosition(window.width / 2 + origin.x, window.height / 2 + origin.y);
    Utils::scaleGameTitle(background, window);
    Utils::scaleSprite(background);
    addChild(background, 0);

    addChild(playMenu, 1);
    shareMenu->setTag(kShareMenuTag);
    // Starts 150 beyond the right edge. The move by -250 below brings it to 100 inside: in a
    // window 960 wide, from 1110 to 860.
    shareMenu->setPosition(window.width + 150, 0);
    addChild(shareMenu, 2);

    // The share column slides in from beyond the right edge.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(0.1f),
        engine::CallFunc::create([this] {
            // Looked up when the action runs, 0.1 s after the start, so a column that is no longer
            // there is simply passed over.
            if (engine::Node* column = childByTag(kShareMenuTag)) {
                column->runAction(engine::MoveBy::create(0.5f, engine::Vec2(-250, 0)));
            }
        }),
    }));
    return true;
}

void MainMenuScene::menuPlayCallback(engine::Ref*) {
    GameManager* gm = GameManager::instance();
    // Runs at each press, before the checks below, so those judge what this read has left in the
    // catalogue.
    gm->LoadCategoryListFromFile();
    gm->SetSelectedCategory(0);
    engine::AudioEngine::instance().playEffect("Click.mp3", false, 1.0, 0.0, 1.0);
    engine::Analytics::logEvent("Play Button");
    // Nothing to choose from: an empty level selection would strand the player.
    if (gm->categories.empty()) {
        engine::Log::write("MainMenuScene: no level list loaded; staying on the main menu");
        showCatalogueNotice(kCatalogueNoticeText);
        return;
    }
    // The check above guarantees that index 0 exists. Only the first category is tested, because
    // it is the one selected for the next screen.
    if (gm->categories[0].levels.empty()) {
        engine::Log::writef(
            "MainMenuScene: the first category, \"%s\", has no level that could be read; "
            "staying on the main menu",
            gm->categories[0].categoryName.c_str());
        // As with no level list: the next press reads the file again.
        gm->categories.clear();
        showCatalogueNotice(kNoLevelNoticeText);
        return;
    }
    // The change runs from an action, so it happens on the next frame.
    if (engine::Node* playMenu = childByTag(kPlayMenuTag)) {
        // The level selection is built inside the callback too, not just shown there, so it reads
        // the game manager's state at that moment. The callback captures nothing and does not
        // depend on this layer.
        playMenu->runAction(engine::Sequence::create({engine::CallFunc::create([] {
            engine::Stage::instance()->replaceScene(engine::PageTurnTransition::create(
                1.0f, LevelSelectionScene::createScene(), false));
        })}));
    }
}

void MainMenuScene::menuCloseCallback(engine::Ref*) {
    // The game is leaving: no button of the menu acts again, the exit included.
    for (const int tag : {kPlayMenuTag, kShareMenuTag}) {
        // A tag that finds no node, or a node that is not a menu, is skipped.
        if (auto* menu = dynamic_cast<engine::Menu*>(childByTag(tag)))
            menu->setEnabled(false);
    }
    GameManager::instance()->showAds();
    engine::Analytics::logEvent("Exit Button");
    // The layer itself runs the wait, so it goes on although both menus are disabled. The game
    // ends 0.9 s after the press.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(0.9f),
        engine::CallFunc::create([] { engine::Stage::instance()->end(); }),
    }));
}

void MainMenuScene::menuShareCallBack(engine::Ref* sender) {
    engine::AudioEngine::instance().playEffect("Click.mp3", false, 1.0, 0.0, 1.0);
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item)
        return;
    GameManager* gm = GameManager::instance();
    // One handler serves all three share buttons, and the tag given in init tells them apart. An
    // unknown tag gets the click sound and nothing else, since the sound is played before the
    // sender is examined.
    switch (item->tag()) {
        case kFacebookTag:
            gm->ShareNetwork(Facebook);
            engine::Analytics::logEvent("Share Facebook");
            break;
        case kTwitterTag:
            gm->ShareNetwork(Twitter);
            engine::Analytics::logEvent("Share Twitter");
            break;
        case kWhatsAppTag:
            gm->ShareNetwork(WhatsApp);
            engine::Analytics::logEvent("Share WhatsApp");
            break;
        default:
            break;
    }
}

void MainMenuScene::showCatalogueNotice(const char* text) {
    // One notice at a time; a press while it shows only keeps it up longer.
    removeChildByTag(kCatalogueNoticeTag);
    const engine::Size window = Utils::windowSize();
    auto* notice = engine::Label::createWithSystemFont(text, "Arial", 36, engine::Size(),
                                                       engine::TextHAlignment::Center);
    notice->setTextColor(engine::Color4B(255, 255, 255, 255));
    notice->enableOutline(engine::Color4B(0, 0, 0, 255), 3);
    // Between the title and the play button.
    notice->setPosition(window.width / 2, window.height * 0.62f);
    // z 3 lies above the background at 0 and the two menus at 1 and 2. The tag is what lets the
    // next call find this notice.
    addChild(notice, 3, kCatalogueNoticeTag);
    notice->runAction(engine::Sequence::create({
        engine::DelayTime::create(kNoticeSeconds),
        engine::CallFunc::create([notice] { notice->removeFromParent(); }),
    }));
}
