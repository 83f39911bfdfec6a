/*
 * Checks who hears a key press and when. The tests bind listeners to nodes, press keys through the
 * harness or through a script, and compare the shared `heard` list with the expected order. A
 * listener's return value decides whether the press goes on to the node behind. Other cases cover
 * nodes and listeners that come or go, scene changes, a stopped stage and scripts that fail to
 * parse.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fx/FadeTransition.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/KeyListener.h"
#include "engine/input/KeyPress.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/Stage.h"
#include "engine/testing/Script.h"
#include "engine/testing/ScriptRunner.h"
#include "tests/support/StageFixture.h"

namespace engine {
namespace {

// Key presses reach the game through the stage's queue, as the platforms
// deliver them, and go to key listeners, the node drawn last first.
class KeyDispatchTest : public testsupport::StageFixture {
protected:
    // Binds a listener to `node` that notes each press under `name` and uses
    // it when `uses` is set.
    KeyListener* listen(Node* node, const std::string& name, bool uses) {
        // The callback outlives this call, so it copies `name` and `uses`; it also writes to
        // `heard` through `this`.
        auto* listener = KeyListener::create();
        listener->onKeyPressed = [=, this](const KeyPress& press) {
            heard.push_back(name + " " + press.name());
            return uses;
        };
        // The dispatcher ties the listener to the node; the pointer is returned for tests that
        // disable or remove it later.
        Stage::instance()->eventDispatcher().addKeyListener(listener, node);
        return listener;
    }

    std::vector<std::string> heard;
};

// The z orders 5, 1 and 9 differ from the order of adding, so the result must come from drawing
// order. `top` (9) hears the press and declines it, `front` (5) uses it, and `back` (1) is not
// asked although it would have used it.
TEST_F(KeyDispatchTest, TheNodeDrawnLastHearsFirstAndAUsedPressGoesNoFurther) {
    Scene* scene = runScene(Scene::create());
    Node* back = Node::create();
    Node* front = Node::create();
    Node* top = Node::create();
    scene->addChild(front, 5);
    scene->addChild(back, 1);
    scene->addChild(top, 9);
    listen(back, "back", true);
    listen(front, "front", true);
    listen(top, "top", false);
    harness->key(KeyPress(KeyCode::Left, KeyPress::kShift));
    EXPECT_EQ(heard, (std::vector<std::string>{"top shift+left", "front shift+left"}));
}

TEST_F(KeyDispatchTest, NodesOffTheStageDisabledListenersAndDestroyedNodesHearNothing) {
    Scene* scene = runScene(Scene::create());
    Node* away = Node::create();
    // `away` has no parent to hold it, so the test keeps its own reference and gives it back at
    // the end.
    away->retain();
    Node* gone = Node::create();
    Node* here = Node::create();
    scene->addChild(gone);
    scene->addChild(here);
    listen(away, "away", true);
    listen(gone, "gone", true);
    listen(here, "here", false)->setEnabled(false);
    scene->removeChild(gone);  // the last reference: the node goes, and its listener with it
    harness->key(KeyPress(KeyCode::Z, KeyPress::kCtrl));
    EXPECT_THAT(heard, ::testing::IsEmpty());
    // Two listeners remain, those of `away` and `here`: being off the stage or disabled silences a
    // listener but does not unregister it, while the one on `gone` went with its node.
    EXPECT_EQ(Stage::instance()->eventDispatcher().keyListenerCount(), 2u);
    away->release();
}

TEST_F(KeyDispatchTest, AListenerThatRemovesAnotherDuringAPressIsSafe) {
    Scene* scene = runScene(Scene::create());
    Node* back = Node::create();
    Node* front = Node::create();
    scene->addChild(back);
    scene->addChild(front);
    KeyListener* backListener = listen(back, "back", false);
    auto* remover = KeyListener::create();
    // `front` was added after `back` and so hears first. It returns false, so the press would go
    // on to `back` if the removal took effect only after the press.
    remover->onKeyPressed = [&](const KeyPress&) {
        Stage::instance()->eventDispatcher().removeKeyListener(backListener);
        heard.push_back("front removed back");
        return false;
    };
    Stage::instance()->eventDispatcher().addKeyListener(remover, front);
    harness->key(KeyPress(KeyCode::Up));
    EXPECT_EQ(heard, (std::vector<std::string>{"front removed back"}));
}

TEST_F(KeyDispatchTest, PressesReachNeitherSceneWhileScenesChangeHandsNorAStoppedStage) {
    Scene* first = runScene(Scene::create());
    listen(first, "first", true);
    Scene* second = Scene::create();
    listen(second, "second", true);
    Stage::instance()->replaceScene(FadeTransition::create(0.5f, second));
    // This frame lets the half-second fade begin, so the next press falls while both scenes are in
    // play.
    harness->runFrame();
    harness->key(KeyPress(KeyCode::A));
    EXPECT_THAT(heard, ::testing::IsEmpty());
    // 0.6 seconds outlasts the 0.5 second fade, leaving `second` as the running scene.
    harness->advance(0.6);
    ASSERT_EQ(Stage::instance()->runningScene(), second);

    Stage::instance()->stopAnimation();
    harness->key(KeyPress(KeyCode::B));
    Stage::instance()->startAnimation();
    // A press that had been queued while the stage was stopped would show up in this frame.
    harness->runFrame();
    EXPECT_TRUE(heard.empty()) << "a press while stopped is dropped, not kept for later";

    // Shows that the silence above came from the stop: the same listener hears a press once the
    // stage runs again.
    harness->key(KeyPress(KeyCode::C));
    EXPECT_EQ(heard, (std::vector<std::string>{"second c"}));
}

TEST_F(KeyDispatchTest, TheScriptKeyCommandDeliversNamedPressesInOrder) {
    Scene* scene = runScene(Scene::create());
    listen(scene, "scene", true);
    ScriptRunner runner(*harness, outputFolder());
    std::string error;
    // "Ctrl+Shift+Z" arrives as "ctrl+shift+z", since what is noted is the press's own spelling
    // and not the script's text.
    ASSERT_TRUE(runner.run(Script::parse("key ctrl+z\nkey left\nkey shift+up\nkey Ctrl+Shift+Z\n"
                                         "key ctrl+y\n",
                                         "keys.txt"),
                           &error))
        << error;
    EXPECT_EQ(heard, (std::vector<std::string>{"scene ctrl+z", "scene left", "scene shift+up",
                                               "scene ctrl+shift+z", "scene ctrl+y"}));
}

TEST_F(KeyDispatchTest, AScriptWithAnUnknownKeyNamesTheLineAndRunsNothing) {
    Scene* scene = runScene(Scene::create());
    listen(scene, "scene", true);
    ScriptRunner runner(*harness, outputFolder());
    // The first line of these scripts is valid and the second is not. As `heard` stays empty to
    // the end, the whole script must be checked before its first command runs.
    for (const char* script :
         {"key left\nkey hyper+q\n", "key left\nkey\n", "key left\nkey a b\n"}) {
        std::string error;
        EXPECT_FALSE(runner.run(Script::parse(script, "keys.txt"), &error)) << script;
        EXPECT_NE(error.find("keys.txt:2: "), std::string::npos) << error;
    }
    std::string error;
    runner.run(Script::parse("key hyper+q\n", "keys.txt"), &error);
    EXPECT_NE(error.find("unknown key 'hyper+q'"), std::string::npos) << error;
    EXPECT_THAT(heard, ::testing::IsEmpty());
}

}  // namespace
}  // namespace engine
