/*
 * Builds small scenes of menus and picture buttons and checks which button ButtonFinder::find
 * returns for a picture's file name, and where ButtonFinder::middle places it. Buttons come from
 * button(), are handed to a Menu and hang in the running scene before a frame is run and the
 * search starts. A match needs both the right name and a button that can be pressed at that
 * moment; otherwise the result is null.
 */
#include <gtest/gtest.h>

#include "ButtonFinder.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ImageMenuItem.h"
#include "engine/ui/Menu.h"
#include "tests/support/StageFixture.h"

namespace {

using engine::ImageMenuItem;
using engine::Vec2;

class ButtonFinderTest : public testsupport::StageFixture {
protected:
    ImageMenuItem* button(const char* picture, Vec2 at) {
        auto* item = ImageMenuItem::create(picture, "", nullptr);
        item->setPosition(at);
        return item;
    }
};

TEST_F(ButtonFinderTest, FindsAButtonByTheFileNameOfItsPictureWhereverItLies) {
    engine::Scene* scene = runScene(engine::Scene::create());
    ImageMenuItem* play = button("PlayButton.png", Vec2(480, 268));
    ImageMenuItem* icon = button("levels/kitchen/icon.png", Vec2(200, 400));
    auto* menu = engine::Menu::create({play, icon});
    // With the menu at the origin, a button's position is also its place on the stage, which the
    // check of middle() relies on.
    menu->setPosition(0, 0);
    scene->addChild(menu);
    harness->runFrame();

    EXPECT_EQ(ButtonFinder::find(scene, "PlayButton.png"), play);
    EXPECT_EQ(ButtonFinder::find(scene, "icon.png"), icon) << "the file name in any folder";
    EXPECT_EQ(ButtonFinder::find(scene, "kitchen/icon.png"), icon);
    // Near misses: "Button.png" and "con.png" are tails of real names but do not begin at a folder
    // boundary, "playbutton.png" differs in case, and the empty name must not match everything.
    for (const char* other : {"PlayButton1.png", "Button.png", "con.png", "playbutton.png", ""}) {
        EXPECT_EQ(ButtonFinder::find(scene, other), nullptr) << '"' << other << '"';
    }
    const Vec2 middle = ButtonFinder::middle(*play);
    EXPECT_NEAR(middle.x, 480, 1e-3);
    EXPECT_NEAR(middle.y, 268, 1e-3);
}

TEST_F(ButtonFinderTest, PassesOverButtonsThatATapCannotPressNow) {
    struct Case {
        const char* why;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*spoil)(ImageMenuItem* item, engine::Menu* menu);
    };
    const Case cases[] = {
        {"disabled", [](ImageMenuItem* item, engine::Menu*) { item->setEnabled(false); }},
        {"hidden", [](ImageMenuItem* item, engine::Menu*) { item->setVisible(false); }},
        {"in a hidden menu", [](ImageMenuItem*, engine::Menu* menu) { menu->setVisible(false); }},
        {"in a disabled menu", [](ImageMenuItem*, engine::Menu* menu) { menu->setEnabled(false); }},
        {"off the screen",
         [](ImageMenuItem* item, engine::Menu*) { item->setPosition(1440, 268); }},
        {"below the screen",
         [](ImageMenuItem* item, engine::Menu*) { item->setPosition(480, -80); }},
    };
    for (const Case& c : cases) {
        // A new scene for each case keeps one case's spoiled button or menu out of the next
        // search.
        engine::Scene* scene = runScene(engine::Scene::create());
        ImageMenuItem* spoiled = button("PlayButton.png", Vec2(480, 268));
        auto* menu = engine::Menu::create({spoiled});
        menu->setPosition(0, 0);
        scene->addChild(menu);
        // The same picture on a button that can be pressed, further down the tree.
        ImageMenuItem* good = button("PlayButton.png", Vec2(480, 100));
        auto* second = engine::Menu::create({good});
        second->setPosition(0, 0);
        scene->addChild(second);
        c.spoil(spoiled, menu);
        harness->runFrame();
        EXPECT_EQ(ButtonFinder::find(scene, "PlayButton.png"), good) << c.why;
        // With the good button disabled as well, nothing is left to press: the search must give
        // null and not fall back on the spoiled one. No frame runs in between, so the new state
        // has to count at once.
        good->setEnabled(false);
        EXPECT_EQ(ButtonFinder::find(scene, "PlayButton.png"), nullptr) << c.why;
    }
}

}  // namespace
