/*
 * Checks the three ways an icon can be built and how a built icon answers touches. The first tests
 * look at a fresh icon that is on no scene: its box, its child pictures and their places. The
 * later ones put the icon in a menu on a running scene through show(), send it presses, moves and
 * releases through the harness, and step time with advance() to follow its scale and the
 * Receiver's count. Time matters there, because a tap is reported some moments after the release
 * and not by it.
 */
#include "LevelIconLayer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/Stage.h"
#include "engine/ui/Menu.h"
#include "tests/support/StageFixture.h"

namespace {

using engine::Vec2;

// The handler side of an icon: counts taps and remembers the sender.
struct Receiver {
    int taps = 0;
    engine::Ref* sender = nullptr;
    void onTap(engine::Ref* s) {
        ++taps;
        sender = s;
    }
};

Level kitchen(bool locked = false) {
    Level level;
    level.levelName = "Kitchen";
    level.levelIndex = 4;
    level.levelIcon = "levels/kitchen/icon.png";  // 300 x 240
    level.locked = locked;
    return level;
}

class LevelIconLayerTest : public testsupport::StageFixture {
protected:
    // Shows `icon` at the middle of the window, at scale 0.75, in a menu.
    void show(LevelIconLayer* icon) {
        // The scale has to be set before the scene runs. A fresh icon has baseScaleX 0, and after
        // show() the tap test expects 0.75, so the icon takes over its resting scale somewhere on
        // this path.
        icon->setScale(0.75f);
        icon->setPosition(480, 320);
        menu = engine::Menu::create({icon});
        // With the menu at the origin, the icon's own position is also its place in the window, so
        // the tests can press at (480, 320).
        menu->setPosition(0, 0);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(menu);
        runScene(scene);
    }

    Receiver receiver;
    engine::Menu* menu = nullptr;
};

TEST_F(LevelIconLayerTest, TheLevelIconShowsItsPictureOverItsWholeBox) {
    LevelIconLayer* icon = LevelIconLayer::create(&receiver, &Receiver::onTap, kitchen(true));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->level.levelName, "Kitchen");
    EXPECT_EQ(icon->level.levelIndex, 4);
    EXPECT_EQ(icon->contentSize(), engine::Size(300, 240));
    ASSERT_EQ(icon->childCount(), 1u) << "no lock mark, even on a locked level";
    auto* picture = dynamic_cast<engine::Sprite*>(icon->children()[0]);
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->isPlaceholder());
    // The middle of the 300 x 240 box.
    EXPECT_EQ(picture->position(), Vec2(150, 120));
    // Still zero, because the icon has not been on a running scene yet.
    EXPECT_EQ(icon->baseScaleX, 0);
}

TEST_F(LevelIconLayerTest, TheLockMarkIconMarksOnlyLockedLevels) {
    for (bool locked : {true, false}) {
        SCOPED_TRACE(locked);
        LevelIconLayer* icon = LevelIconLayer::create(nullptr, nullptr, nullptr, &receiver,
                                                      &Receiver::onTap, kitchen(locked));
        // The box is a quarter of the picture each way: 300 / 4 = 75 and 240 / 4 = 60. Picture and
        // lock share one place, at half the box width, 75 / 2 = 37.5.
        EXPECT_EQ(icon->contentSize(), engine::Size(75, 60));
        ASSERT_EQ(icon->childCount(), locked ? 2u : 1u);
        for (engine::Node* child : icon->children()) {
            EXPECT_EQ(child->position(), Vec2(37.5f, 264));
        }
        if (locked) {
            auto* lock = static_cast<engine::Sprite*>(icon->children()[1]);
            EXPECT_EQ(lock->contentSize(), engine::Size(96, 112));  // "lock.png"
            EXPECT_EQ(lock->opacity(), 196);
        }
    }
}

TEST_F(LevelIconLayerTest, TheCategoryIconShowsTheCategoryPicture) {
    Category category;
    category.backgroundImage = "categories/home.png";  // 480 x 320
    LevelIconLayer* icon = LevelIconLayer::create(&receiver, &Receiver::onTap, category);
    // Again a quarter of the picture: 480 / 4 = 120 and 320 / 4 = 80. The picture sits at half the
    // width, but a little above the middle, at 48 of 80.
    EXPECT_EQ(icon->contentSize(), engine::Size(120, 80));
    EXPECT_EQ(icon->anchorPoint(), Vec2(0.5f, 0.5f));
    ASSERT_EQ(icon->childCount(), 1u);
    engine::Node* picture = icon->children()[0];
    EXPECT_EQ(picture->scale(), 0.75f);
    EXPECT_EQ(picture->position(), Vec2(60, 48));
    // An icon made from a category leaves its level record as it was by default.
    EXPECT_THAT(icon->level.levelName, ::testing::IsEmpty());
}

TEST_F(LevelIconLayerTest, ATapShrinksTheIconSpringsItBackAndReportsItATenthLater) {
    LevelIconLayer* icon = LevelIconLayer::create(&receiver, &Receiver::onTap, kitchen());
    show(icon);
    EXPECT_EQ(icon->baseScaleX, 0.75f);
    EXPECT_EQ(icon->baseScaleY, 0.75f);

    harness->press({480, 320});
    harness->advance(0.45);
    // The pressed size is relative to the resting one: 0.75 x 0.8 = 0.6.
    EXPECT_NEAR(icon->scaleX(), 0.6f, 1e-4);
    EXPECT_NEAR(icon->scaleY(), 0.6f, 1e-4);
    harness->release({480, 320});
    EXPECT_EQ(receiver.taps, 0);
    // Only 0.05 s after the release the tap must still be pending. The next step brings the total
    // to 0.15 s, past the tenth of a second, and the handler has run once.
    harness->advance(0.05);
    EXPECT_EQ(receiver.taps, 0);
    harness->advance(0.1);
    EXPECT_EQ(receiver.taps, 1);
    EXPECT_EQ(receiver.sender, icon);
    harness->advance(0.4);
    EXPECT_NEAR(icon->scaleX(), 0.75f, 1e-4);
    // The count is read again after the spring back, to show that one tap gives one report.
    EXPECT_EQ(receiver.taps, 1);
}

TEST_F(LevelIconLayerTest, APressThatSlidesOffSpringsBackWithoutReporting) {
    LevelIconLayer* icon = LevelIconLayer::create(&receiver, &Receiver::onTap, kitchen());
    show(icon);
    harness->press({480, 320});
    harness->advance(0.2);
    // At scale 0.75 the icon is 240 x 0.75 = 180 high, so it ends 90 above its centre. A finger at
    // y 600 is 280 above the centre and well off it.
    harness->move({480, 600});
    harness->release({480, 600});
    harness->advance(0.5);
    EXPECT_EQ(receiver.taps, 0);
    EXPECT_NEAR(icon->scaleX(), 0.75f, 1e-4);
}

TEST_F(LevelIconLayerTest, LeavingTheStageStopsTheBounceWhereItIs) {
    LevelIconLayer* icon = LevelIconLayer::create(&receiver, &Receiver::onTap, kitchen());
    show(icon);
    // Leaving the scene drops the scene's hold on the menu. This reference keeps the menu, and
    // with it the icon, alive for the reads below.
    engine::RefPtr<engine::Menu> keep(menu);
    harness->press({480, 320});
    harness->advance(0.1);
    menu->removeFromParent();
    // Taken while the shrinking is under way. If the action went on after the removal, the next
    // half second would change the scale.
    const float frozen = icon->scaleX();
    EXPECT_LT(frozen, 0.75f);
    harness->advance(0.5);
    EXPECT_EQ(icon->scaleX(), frozen);
    EXPECT_EQ(icon->numberOfRunningActions(), 0u);
}

}  // namespace
