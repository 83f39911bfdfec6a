/*
 * Checks scene transitions end to end on a real stage: which scene enters and leaves when, who
 * gets touches, what events are reported, which pixels appear and how render targets are reused.
 * Probe layers write their stage life into a journal owned by the fixture, and the tests count or
 * order its entries while the harness steps time. The parameterized tests run once for each entry
 * of kinds(); the plain ones cover interruption, refusal and the first scene. A transition is
 * itself a scene, so it is handed to the stage and becomes the running scene until the incoming
 * one takes over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/fx/CrossFadeTransition.h"
#include "engine/fx/FadeTransition.h"
#include "engine/fx/PageTurnTransition.h"
#include "engine/fx/ShrinkGrowTransition.h"
#include "engine/fx/TileFadeTransition.h"
#include "engine/fx/ZoomFlipTransition.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/Stage.h"
#include "engine/View.h"
#include "tests/support/StageFixture.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// A layer that notes its stage life, its touches and its end in a journal.
class ProbeLayer : public Layer {
public:
    static ProbeLayer* create(std::string name, Journal* journal) {
        return adopt(new ProbeLayer(std::move(name), journal));
    }
    // Writes to the journal as late as the layer's destruction, so the journal has to outlive
    // every probed layer.
    ~ProbeLayer() override { note("destroyed"); }

    void onEnter() override {
        // The base class runs first in each of these overrides, so an entry means that the layer's
        // own handling of that stage is already done.
        Layer::onEnter();
        note("enter");
    }
    void onEnterTransitionDidFinish() override {
        Layer::onEnterTransitionDidFinish();
        note("enter finished");
    }
    void onExitTransitionDidStart() override {
        Layer::onExitTransitionDidStart();
        note("exit started");
    }
    void onExit() override {
        Layer::onExit();
        note("exit");
    }

protected:
    ProbeLayer(std::string name, Journal* journal) : name_(std::move(name)), journal_(journal) {}

    // Shared second half of both create functions: initializes the fresh layer, gives its first
    // reference to the autorelease pool and binds a touch listener to it. The caller owns nothing,
    // so a layer that is not added to a scene dies when the pool is drained.
    static ProbeLayer* adopt(ProbeLayer* layer) {
        layer->init();
        layer->autorelease();
        auto* listener = TouchListener::create();
        // The raw capture does not keep the layer alive. It relies on the listener going away with
        // the node it is bound to, which EventDispatcherTest checks separately.
        listener->onTouchBegan = [layer](Touch*) {
            layer->note("touch");
            return true;
        };
        Stage::instance()->eventDispatcher().addListener(listener, layer);
        return layer;
    }

private:
    // An entry is the name, a space and the stage, such as "in enter finished". The tests spell
    // these strings out, so changing a word here breaks their counts.
    void note(const std::string& what) { journal_->push_back(name_ + " " + what); }
    std::string name_;
    Journal* journal_;
};

// The layer of the scene a transition leads to: its class name is what the
// "transition" event reports.
class ArrivingLayer final : public ProbeLayer {
public:
    static ArrivingLayer* create(std::string name, Journal* journal) {
        // The cast holds because adopt returns the same pointer it was given.
        return static_cast<ArrivingLayer*>(adopt(new ArrivingLayer(std::move(name), journal)));
    }

private:
    using ProbeLayer::ProbeLayer;
};

size_t count(const Journal& journal, const std::string& entry) {
    // Compares whole entries: "in enter" does not also count "in enter finished".
    return static_cast<size_t>(std::count(journal.begin(), journal.end(), entry));
}

// Position of an entry in the journal (its size when absent).
size_t indexOf(const Journal& journal, const std::string& entry) {
    // Since an absent entry yields the journal's size, a "less than" check also passes when only
    // the later entry is missing. Pair such a check with count, as the first kind test does.
    return static_cast<size_t>(std::find(journal.begin(), journal.end(), entry) - journal.begin());
}

// What a probed pixel of a half-way frame must show.
enum class Shows { Outgoing, Incoming, Mix, Black };

struct Probe {
    float progress;
    // The y axis points up here, while image rows run down; the pixel test converts.
    Vec2 at;  // design units
    Shows shows;
};

struct Kind {
    // Serves three purposes: the "type" text expected in the event, the suffix of the test name
    // and part of the screenshot's file name. It must therefore be unique and made of characters
    // that gtest accepts in names.
    const char* type;
    // A plain function pointer, so the lambdas in kinds() can capture nothing. They spell out
    // Transition* as return type because each create call may give a more derived pointer, which
    // would not match this signature.
    Transition* (*make)(float duration, Scene* incoming);
    std::vector<Probe> probes;
};

const std::vector<Kind>& kinds() {
    // Built on the first call, so the suite instantiation below does not depend on the order in
    // which globals are initialized.
    static const std::vector<Kind> kAll = {
        {"fade",
         [](float d, Scene* s) -> Transition* { return FadeTransition::create(d, s); },
         {{0.5f, {480, 320}, Shows::Black}, {0.5f, {40, 600}, Shows::Black}}},
        {"pageTurn",
         [](float d, Scene* s) -> Transition* { return PageTurnTransition::create(d, s); },
         {{0.3f, {40, 320}, Shows::Outgoing},
          {0.3f, {930, 320}, Shows::Incoming},
          {0.15f, {100, 320}, Shows::Outgoing},
          {0.5f, {930, 100}, Shows::Incoming}}},
        {"shrinkGrow",
         [](float d, Scene* s) -> Transition* { return ShrinkGrowTransition::create(d, s); },
         {{0.5f, {400, 320}, Shows::Incoming}, {0.5f, {950, 630}, Shows::Black}}},
        {"tileFade",
         [](float d, Scene* s) -> Transition* { return TileFadeTransition::create(d, s); },
         {{0.5f, {15, 15}, Shows::Incoming}, {0.5f, {810, 540}, Shows::Outgoing}}},
        {"crossFade",
         [](float d, Scene* s) -> Transition* { return CrossFadeTransition::create(d, s); },
         {{0.5f, {480, 320}, Shows::Mix}, {0.5f, {40, 320}, Shows::Mix}}},
        {"zoomFlip",
         [](float d, Scene* s) -> Transition* { return ZoomFlipTransition::create(d, s); },
         {{0.3f, {5, 5}, Shows::Black},
          {0.5f, {480, 320}, Shows::Black},
          {0.7f, {955, 635}, Shows::Black}}},
    };
    return kAll;
}

class TransitionTest : public testsupport::StageFixture {
protected:
    Scene* probeScene(const std::string& name) {
        Scene* scene = Scene::create();
        scene->addChild(ProbeLayer::create(name, &journal));
        return scene;
    }
    // Like probeScene, but with a layer class of its own, so an event naming "ArrivingLayer" can
    // only mean the incoming scene and not the outgoing one.
    Scene* arrivingScene(const std::string& name) {
        Scene* scene = Scene::create();
        scene->addChild(ArrivingLayer::create(name, &journal));
        return scene;
    }
    // A scene showing a picture over the whole window.
    static Scene* pictureScene(const std::string& file) {
        Scene* scene = Scene::create();
        Sprite* picture = Sprite::create(file);
        picture->setPosition(480, 320);
        // The factor comes from the width alone: a picture 480 wide is scaled by 960 / 480 = 2.
        picture->setScale(960 / picture->contentSize().width);
        scene->addChild(picture);
        return scene;
    }
    static Image frame() { return Stage::instance()->view()->device().readPixels(); }

    // Replaces the running scene through `transition` (made while that scene
    // runs) and runs the frame in which the transition starts.
    void start(Transition* transition) {
        // A failed ASSERT returns from this helper only, not from the calling test, which carries
        // on with its next line.
        ASSERT_NE(transition, nullptr);
        Stage::instance()->replaceScene(transition);
        harness->runFrame();
        ASSERT_EQ(Stage::instance()->runningScene(), transition);
    }

    // Outlives the scenes, which the fixture tears down after the test body.
    Journal journal;
};

class TransitionKindTest : public TransitionTest, public ::testing::WithParamInterface<Kind> {};

// The incoming scene enters in the first frame, but the outgoing one has merely begun to exit;
// both are on stage until the end. Only then does the old scene exit and die, after which the new
// one hears that its entrance is finished.
TEST_P(TransitionKindTest, IncomingEntersAtTheStartAndOutgoingLeavesAtTheEnd) {
    runScene(probeScene("out"));
    Scene* incoming = arrivingScene("in");
    start(GetParam().make(1.0f, incoming));
    EXPECT_EQ(count(journal, "in enter"), 1u);
    EXPECT_EQ(count(journal, "out exit started"), 1u);
    EXPECT_EQ(count(journal, "out exit"), 0u);
    EXPECT_EQ(count(journal, "in enter finished"), 0u);

    // Stops three frames short of the one-second duration. The five frames further down then end
    // two frames past it, so the checks do not depend on the exact frame of the handover.
    harness->advance(1.0 - 3 * Harness::kFrameSeconds);
    EXPECT_TRUE(Stage::instance()->runningScene()->isTransition()) << "still changing hands";
    EXPECT_EQ(count(journal, "out exit"), 0u);
    EXPECT_EQ(count(journal, "out destroyed"), 0u) << "the old scene lives until the end";

    harness->advance(5 * Harness::kFrameSeconds);
    EXPECT_EQ(Stage::instance()->runningScene(), incoming);
    EXPECT_EQ(count(journal, "out exit"), 1u);
    EXPECT_EQ(count(journal, "out destroyed"), 1u) << "released at the end";
    EXPECT_EQ(count(journal, "in enter"), 1u) << "the stage does not enter it again";
    EXPECT_EQ(count(journal, "in enter finished"), 1u);
    EXPECT_EQ(count(journal, "in exit"), 0u);
    EXPECT_LT(indexOf(journal, "in enter"), indexOf(journal, "out exit"));
    EXPECT_LT(indexOf(journal, "out destroyed"), indexOf(journal, "in enter finished"));
}

// The tap is a complete touch within the transition, while the press and release span 0.2 s of it,
// so a held touch is covered too. The steps add up to 0.4 s of the 0.5 s duration; the last 0.2 s
// goes past the end.
TEST_P(TransitionKindTest, NoTouchReachesEitherSceneMidWay) {
    runScene(probeScene("out"));
    start(GetParam().make(0.5f, arrivingScene("in")));
    harness->advance(0.2);
    harness->tap(Vec2(480, 320));
    harness->press(Vec2(100, 100));
    harness->advance(0.2);
    harness->release(Vec2(100, 100));
    EXPECT_EQ(count(journal, "out touch"), 0u);
    EXPECT_EQ(count(journal, "in touch"), 0u);

    harness->advance(0.2);
    ASSERT_FALSE(Stage::instance()->runningScene()->isTransition());
    harness->tap(Vec2(480, 320));
    // Exactly one also shows that the earlier touches were not kept back and delivered late.
    EXPECT_EQ(count(journal, "in touch"), 1u) << "the new scene takes touches after the end";
}

TEST_P(TransitionKindTest, RecordsItsTypeDurationAndTargetWhenItStarts) {
    runScene(probeScene("out"));
    // Does not use start(), because the event list has to be looked at between the replacement and
    // the frame that starts the transition.
    Stage::instance()->replaceScene(GetParam().make(0.75f, arrivingScene("in")));
    EXPECT_TRUE(harness->events().eventsOfKind("transition").empty()) << "not before it starts";
    // Drops what the first scene reported, so that the later check for "scene" events sees only
    // the starting frame.
    harness->events().clear();
    harness->runFrame();

    const std::vector<Event> started = harness->events().eventsOfKind("transition");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].text("type"), GetParam().type);
    EXPECT_EQ(started[0].text("to"), "ArrivingLayer");
    const EventValue* duration = started[0].field("duration");
    ASSERT_NE(duration, nullptr);
    // Checked first because std::get throws when the variant holds another type.
    ASSERT_TRUE(std::holds_alternative<double>(*duration));
    // 0.75 has an exact float form, so it survives the widening from float to double. A duration
    // such as 0.7f would not equal 0.7 here.
    EXPECT_DOUBLE_EQ(std::get<double>(*duration), 0.75);
    EXPECT_TRUE(harness->events().eventsOfKind("scene").empty()) << "a transition is no scene";

    harness->advance(0.8);
    const std::vector<Event> scenes = harness->events().eventsOfKind("scene");
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0].text("name"), "ArrivingLayer");
}

// Both pictures are first shown alone as references; the second stays on stage as the outgoing
// scene. Each probe then compares one pixel of the transition's frame with the same pixel of the
// references.
TEST_P(TransitionKindTest, ComposesBothScenesAndIsLookedAtHalfWay) {
    const Kind& kind = GetParam();
    runScene(pictureScene("MainBackground.jpg"));
    const Image incomingAlone = frame();
    runScene(pictureScene("SplashScreen.jpg"));
    const Image outgoingAlone = frame();

    // Holds a reference of its own, so progress() can be read whatever the stage does with the
    // transition.
    const RefPtr<Transition> transition = kind.make(1.0f, pictureScene("MainBackground.jpg"));
    Stage::instance()->replaceScene(transition.get());
    harness->runFrame();

    std::vector<Probe> probes = kind.probes;
    // Time only moves forward, so probes must come in rising order: pageTurn lists 0.3, 0.3, 0.15,
    // 0.5, which becomes 0.15, 0.3, 0.3, 0.5. Unsorted, the 0.15 probe would be compared with the
    // frame at 0.3.
    std::stable_sort(probes.begin(), probes.end(),
                     [](const Probe& a, const Probe& b) { return a.progress < b.progress; });
    float now = 0;
    Image shown = frame();
    for (const Probe& p : probes) {
        // Probes with equal progress share one frame. The duration is one second, so the
        // difference in progress is also the number of seconds to advance.
        if (p.progress > now) {
            harness->advance(p.progress - now);
            now = p.progress;
            ASSERT_NEAR(transition->progress(), now, 1e-3f);
            shown = frame();
            // The exact comparison works because now is copied from the probe's 0.5f and not
            // summed up. Each kind lists a probe at 0.5, so each one leaves a half-way picture.
            if (now == 0.5f) {
                std::string error;
                const std::string file =
                    outputFolder() + "/transition-" + kind.type + "-halfway.png";
                ASSERT_TRUE(harness->screenshot(file, &error)) << error;
            }
        }
        // Turns the upward design y into a downward row: (930, 100) becomes column 930, row 540. A
        // probe at y 0 would give row 640, one beyond the last.
        const int x = static_cast<int>(p.at.x), y = 640 - static_cast<int>(p.at.y);
        const uint8_t* got = shown.pixel(x, y);
        const uint8_t* a = outgoingAlone.pixel(x, y);
        const uint8_t* b = incomingAlone.pixel(x, y);
        if (p.shows != Shows::Black) {
            // A sum above 60 means that at least one channel differs by 21 or more. That is well
            // over the tolerance of 4, so the wrong picture cannot pass, and even an even mix lies
            // at least 10 away from either one. Black probes compare with zero and need no such
            // contrast.
            ASSERT_GT(std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]), 60)
                << "the two pictures must differ at (" << p.at.x << ", " << p.at.y << ")";
        }
        for (int c = 0; c < 3; ++c) {
            int expected = 0;
            switch (p.shows) {
                case Shows::Outgoing:
                    expected = a[c];
                    break;
                case Shows::Incoming:
                    expected = b[c];
                    break;
                case Shows::Mix:
                    // The bytes are widened to int before the addition, so 200 and 101 give 301 /
                    // 2 = 150 without wrapping.
                    expected = (a[c] + b[c]) / 2;
                    break;
                case Shows::Black:
                    expected = 0;
                    break;
            }
            EXPECT_NEAR(got[c], expected, 4) << kind.type << " at " << p.progress << ", (" << p.at.x
                                             << ", " << p.at.y << ") channel " << c;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, TransitionKindTest, ::testing::ValuesIn(kinds()),
                         [](const ::testing::TestParamInfo<Kind>& kind) {
                             return std::string(kind.param.type);
                         });

// Replacing the scene 0.3 s into a transition must end the outgoing and the incoming scene alike,
// since both are on stage by then. The extra second runs past the point where the dropped
// transition would have finished.
TEST_F(TransitionTest, ALaterReplacementEndsBothScenes) {
    runScene(probeScene("out"));
    start(CrossFadeTransition::create(1.0f, probeScene("in")));
    harness->advance(0.3);
    Scene* third = probeScene("third");
    Stage::instance()->replaceScene(third);
    harness->runFrame();
    EXPECT_EQ(Stage::instance()->runningScene(), third);
    for (const char* entry : {"in exit", "out exit", "in destroyed", "out destroyed"}) {
        EXPECT_EQ(count(journal, entry), 1u) << entry;
    }
    harness->advance(1.0);
    EXPECT_EQ(Stage::instance()->runningScene(), third)
        << "the dropped transition hands nothing over";
    EXPECT_EQ(count(journal, "third exit"), 0u);
}

// The running scene is the first transition when the second one starts, so that transition is what
// leaves the stage, with a and b both still inside it. Each of them must exit and be destroyed
// exactly once.
TEST_F(TransitionTest, ATransitionStartedDuringAnotherTakesOverFromIt) {
    runScene(probeScene("a"));
    start(FadeTransition::create(1.0f, probeScene("b")));
    harness->advance(0.3);
    Scene* c = probeScene("c");
    start(CrossFadeTransition::create(1.0f, c));
    harness->advance(1.1);
    EXPECT_EQ(Stage::instance()->runningScene(), c);
    for (const char* entry : {"a exit", "b exit", "a destroyed", "b destroyed", "c enter"}) {
        EXPECT_EQ(count(journal, entry), 1u) << entry;
    }
    EXPECT_EQ(count(journal, "c exit"), 0u);
}

TEST_F(TransitionTest, TheNextTransitionDrawsIntoTheTargetsOfTheLastOne) {
    // The render targets the frames of `seconds` made.
    const auto targetsMadeOver = [&](double seconds) {
        uint32_t made = 0;
        for (double t = 0; t < seconds; t += Harness::kFrameSeconds) {
            harness->runFrame();
            // The count covers the last frame only, hence the sum over single frames instead of
            // one long advance.
            made += Stage::instance()->view()->device().lastFrameCounts().targetsMade;
        }
        return made;
    };
    runScene(probeScene("a"));
    // start() would run the first frame outside the tally, and targets made in that frame would be
    // missed. The 0.7 s counted outlasts the 0.5 s transition, so its targets are free again
    // before the next one starts.
    Stage::instance()->replaceScene(CrossFadeTransition::create(0.5f, probeScene("b")));
    EXPECT_EQ(targetsMadeOver(0.7), 2u) << "the first transition makes its two targets";
    Stage::instance()->replaceScene(CrossFadeTransition::create(0.5f, probeScene("c")));
    EXPECT_EQ(targetsMadeOver(0.7), 0u) << "the second draws into the same two";
    Stage::instance()->replaceScene(FadeTransition::create(0.5f, probeScene("d")));
    EXPECT_EQ(targetsMadeOver(0.7), 0u) << "whatever its effect";
}

TEST_F(TransitionTest, TheFirstSceneMayArriveThroughATransition) {
    Scene* incoming = probeScene("in");
    // No runScene call comes first, so the transition starts with no outgoing scene from this
    // test.
    Stage::instance()->runWithScene(FadeTransition::create(0.5f, incoming));
    harness->advance(0.6);
    EXPECT_EQ(Stage::instance()->runningScene(), incoming);
    EXPECT_EQ(count(journal, "in enter"), 1u);
}

TEST_F(TransitionTest, RefusesAMissingOrRunningIncomingSceneWithALogLine) {
    Scene* running = runScene(probeScene("out"));
    // Clears earlier events so that the two refusals account for all log lines counted below.
    harness->events().clear();
    EXPECT_EQ(ShrinkGrowTransition::create(1.0f, nullptr), nullptr);
    EXPECT_EQ(PageTurnTransition::create(1.0f, running), nullptr);
    const std::vector<Event> lines = harness->events().eventsOfKind("log");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].text("text").find("shrinkGrow"), std::string::npos) << lines[0].text("text");
    EXPECT_NE(lines[1].text("text").find("pageTurn"), std::string::npos) << lines[1].text("text");
    // One more frame shows that the refused calls left no pending replacement behind.
    harness->runFrame();
    EXPECT_EQ(Stage::instance()->runningScene(), running);
}

// Asserts only that each screenshot can be written; the pictures are for looking at. With a
// duration of one second, `at` is both the seconds to advance and the progress shown.
TEST_F(TransitionTest, ScreenshotsOfTheFlipAndTheTurnOnTheirWay) {
    const struct {
        const char* name;
        Transition* (*make)(Scene*);
        float at;
    } shots[] = {
        {"fade-0.25", [](Scene* s) -> Transition* { return FadeTransition::create(1, s); }, 0.25f},
        {"zoomFlip-0.3", [](Scene* s) -> Transition* { return ZoomFlipTransition::create(1, s); },
         0.3f},
        {"zoomFlip-0.7", [](Scene* s) -> Transition* { return ZoomFlipTransition::create(1, s); },
         0.7f},
        {"pageTurn-0.25", [](Scene* s) -> Transition* { return PageTurnTransition::create(1, s); },
         0.25f},
        {"pageTurn-backwards-0.5",
         [](Scene* s) -> Transition* { return PageTurnTransition::create(1, s, true); }, 0.5f},
        {"tileFade-0.3", [](Scene* s) -> Transition* { return TileFadeTransition::create(1, s); },
         0.3f},
    };
    for (const auto& shot : shots) {
        // Puts a plain scene back on stage each time, since the previous shot leaves its
        // transition unfinished.
        runScene(pictureScene("SplashScreen.jpg"));
        Stage::instance()->replaceScene(shot.make(pictureScene("MainBackground.jpg")));
        harness->runFrame();
        harness->advance(shot.at);
        std::string error;
        ASSERT_TRUE(
            harness->screenshot(outputFolder() + "/transition-" + shot.name + ".png", &error))
            << error;
    }
}

}  // namespace
}  // namespace engine
