/*
 * Drives Menu and its items with touches on a real stage and checks who claims a touch, what is
 * highlighted, what is activated and which picture is shown. The menu fixture puts a listening
 * node behind a menu of two recording items. They all write to one shared journal, so comparing it
 * checks both which calls were made and their order. Touches go in through the harness as a press,
 * moves and a release, and the menu turns them into selected, unselected and activate calls on its
 * items. The image item tests set states directly, or read pixels back from a drawn frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/Stage.h"
#include "engine/ui/ImageMenuItem.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "tests/support/CaseName.h"
#include "tests/support/PixelProbe.h"
#include "tests/support/StageFixture.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// A menu item that notes every call of the virtuals the menu drives, and of
// its callback, under its name.
class RecordingItem : public MenuItem {
public:
    // Builds the item in two steps, construction and then initWithCallback, and hands it to the
    // autorelease pool. The caller owns nothing: an item that should last must be given to a
    // parent before the pool is drained.
    static RecordingItem* create(const std::string& name, Journal* journal) {
        auto* item = new RecordingItem(name, journal);
        // The name is captured by copy because the reference parameter ends with this call, while
        // the callback runs on a later touch. The journal is captured as a pointer and has to
        // outlive the item.
        item->initWithCallback([name, journal](Ref*) { journal->push_back(name + " callback"); });
        // The hit area comes from this size. Centred at (200, 300), it covers x 150..250 and y
        // 275..325, the numbers the edge cases below rely on.
        item->setContentSize(Size(100, 50));
        item->autorelease();
        return item;
    }

    // The base runs first, so the item is already selected when the hook runs. The hook comes last
    // and may change the item, for example its scale, in the middle of a press.
    void selected() override {
        MenuItem::selected();
        journal_->push_back(name_ + " selected");
        if (onSelected)
            onSelected();
    }
    void unselected() override {
        MenuItem::unselected();
        journal_->push_back(name_ + " unselected");
        if (onUnselected)
            onUnselected();
    }
    // Here the journal line comes before the base call, because the base runs the callback and
    // that writes a line of its own. The order "a activate", "a callback" depends on this, and a
    // disabled item still leaves its "activate" line.
    void activate() override {
        journal_->push_back(name_ + " activate");
        MenuItem::activate();
    }

    // Run after the journal line, as a subclass's own press behaviour.
    std::function<void()> onSelected;
    std::function<void()> onUnselected;

private:
    // Private, so that items are made through create, which also sets the callback and the size.
    RecordingItem(std::string name, Journal* journal) : name_(std::move(name)), journal_(journal) {}
    std::string name_;
    // Not owned. It points to the fixture's journal, which is a member of the test object and so
    // is still there while TearDown takes the stage apart.
    Journal* journal_;
};

// Points of the standard layout: item "a" 100 x 50 centred at (200, 300),
// item "b" centred at (400, 300), nothing at (600, 300).
const Vec2 kOnA(200, 300);
const Vec2 kOnB(400, 300);
const Vec2 kOnNothing(600, 300);

// Standard layout for the menu tests. The order of insertion matters: the listening node goes into
// the scene before the menu and so lies behind it, and "b" goes into the menu after "a" and so
// lies on top where they overlap.
class MenuTest : public testsupport::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        scene = runScene(Scene::create());
        behind = Node::create();
        scene->addChild(behind);
        // Hears the touches nothing in front of it swallowed.
        auto* listener = TouchListener::create();
        // Returning false leaves the touch unclaimed, so this listener adds one line per press and
        // hears no moves or release that would clutter the journal.
        listener->onTouchBegan = [this](Touch*) {
            journal.push_back("behind began");
            return false;
        };
        // The listener is tied to the node, so the node's place in the scene decides when it is
        // offered a touch. That is what puts it behind the menu.
        Stage::instance()->eventDispatcher().addListener(listener, behind);
        a = RecordingItem::create("a", &journal);
        a->setPosition(kOnA);
        b = RecordingItem::create("b", &journal);
        b->setPosition(kOnB);
        menu = Menu::create({a, b});
        // With the menu at the origin, the items' positions are also stage points, so kOnA and
        // kOnB serve both as positions and as touch points.
        menu->setPosition(Vec2());
        scene->addChild(menu);
    }

    // A fresh stage and standard layout, for tests that loop over cases.
    void restart() {
        // The journal is cleared after TearDown so that lines written while the old nodes go away
        // are dropped too. SetUp then replaces the node pointers, so a copy of one taken before
        // this call must not be used. The framework's own TearDown at the end pairs with the last
        // SetUp.
        TearDown();
        journal.clear();
        SetUp();
    }

    // Queues the cancellation and runs a frame to deliver it. The position is only a filler, as a
    // cancelled touch is not meant to hit anything.
    void cancelTouch() {
        Stage::instance()->queueTouch(TouchPhase::Cancelled, Vec2());
        harness->runFrame();
    }

public:  // the layout, reachable from the case tables
    Scene* scene = nullptr;
    Node* behind = nullptr;
    // The node pointers do not own: the scene tree keeps the nodes alive, so a test that takes one
    // out of the tree and still needs it must retain it first.
    Menu* menu = nullptr;
    RecordingItem* a = nullptr;
    RecordingItem* b = nullptr;
    Journal journal;
};

// One press and the whole journal it must leave. The touch point is in stage coordinates.
struct ClaimCase {
    const char* name;
    // Changes the standard layout before the press. It may be empty, and the test checks for that
    // before calling it.
    std::function<void(MenuTest&)> arrange;
    Vec2 at;
    Journal heard;
};

// MenuTest already derives from the test base class, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in that base a second time.
class MenuClaimTest : public MenuTest, public ::testing::WithParamInterface<ClaimCase> {};

// Comparing the whole journal proves two things at once. A lone "a selected" means the item was
// picked and the touch was swallowed, while a lone "behind began" means no item reacted and the
// touch passed through.
TEST_P(MenuClaimTest, ClaimsOnlyTouchesOnEnabledVisibleItemsOfAShownEnabledMenu) {
    const ClaimCase& c = GetParam();
    if (c.arrange)
        c.arrange(*this);
    harness->press(c.at);
    EXPECT_EQ(journal, c.heard) << c.name;
}

// "EdgeOfItem" presses the corner of "a", 200 + 50 across and 300 + 25 up, so the border itself
// counts as inside. The last cases stack "b" on "a" to check which of the two is picked.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuClaimTest,
    ::testing::Values(ClaimCase{"EnabledItem", nullptr, kOnA, {"a selected"}},
                      ClaimCase{"EdgeOfItem", nullptr, Vec2(250, 325), {"a selected"}},
                      ClaimCase{"EmptySpace", nullptr, kOnNothing, {"behind began"}},
                      ClaimCase{"DisabledItem",
                                [](MenuTest& test) { test.a->setEnabled(false); },
                                kOnA,
                                {"behind began"}},
                      ClaimCase{"InvisibleItem",
                                [](MenuTest& test) { test.a->setVisible(false); },
                                kOnA,
                                {"behind began"}},
                      ClaimCase{"DisabledMenu",
                                [](MenuTest& test) { test.menu->setEnabled(false); },
                                kOnA,
                                {"behind began"}},
                      ClaimCase{"InvisibleMenu",
                                [](MenuTest& test) { test.menu->setVisible(false); },
                                kOnA,
                                {"behind began"}},
                      ClaimCase{"InvisibleParent",
                                [](MenuTest& test) {
                                    Node* parent = Node::create();
                                    // removeFromParent drops the reference held by the scene.
                                    // Without this one the menu could be destroyed before the new
                                    // parent takes it; the release below gives the reference back
                                    // once the parent holds its own.
                                    test.menu->retain();
                                    test.menu->removeFromParent();
                                    parent->addChild(test.menu);
                                    test.menu->release();
                                    test.scene->addChild(parent);
                                    // The menu's own visible flag stays true, so this case passes
                                    // only if the parents' visibility counts as well.
                                    parent->setVisible(false);
                                },
                                kOnA,
                                {"behind began"}},
                      ClaimCase{"EnabledItemBelowADisabledOne",
                                [](MenuTest& test) {
                                    // The disabled item lies on top at the same place. It must be
                                    // skipped in the search and must not block the enabled one
                                    // beneath it.
                                    test.b->setPosition(kOnA);
                                    test.b->setEnabled(false);
                                },
                                kOnA,
                                {"a selected"}},
                      ClaimCase{"TopmostOfTwoOverlappingItems",
                                [](MenuTest& test) { test.b->setPosition(kOnA); },
                                kOnA,
                                {"b selected"}},
                      ClaimCase{"LowerItemWithHigherZ",
                                [](MenuTest& test) {
                                    test.b->setPosition(kOnA);
                                    // Raising "a" makes the z-order decide against the order of
                                    // insertion, which by itself would put "b" on top.
                                    test.a->setLocalZOrder(1);
                                },
                                kOnA,
                                {"a selected"}}),
    testsupport::CaseName());

TEST_F(MenuTest, HitTestUsesTheTouchInTheMenusSpace) {
    menu->setPosition(Vec2(100, -100));
    a->setScale(2);  // a covers (100..300, 250..350) in the menu: (200..400, 150..250) on screen
    struct Case {
        Vec2 at;
        bool hitsA;
    };
    // The two hits lie 10 units inside opposite corners of the area on screen. (200, 300) is the
    // centre of "a" in the menu's own space but lies above its area on screen, so it would be a
    // false hit if the touch were not converted. (405, 200) is 5 units past the right edge.
    for (const Case& c : {Case{Vec2(210, 160), true}, Case{Vec2(390, 240), true},
                          Case{Vec2(200, 300), false}, Case{Vec2(405, 200), false}}) {
        journal.clear();
        harness->press(c.at);
        // Ends the touch without activating anything, so that the next case starts with no touch
        // in progress.
        cancelTouch();
        // The first line tells what the press did, as the cancellation can only add lines after
        // it. The check for an empty journal guards front().
        const bool hit = !journal.empty() && journal.front() == "a selected";
        EXPECT_EQ(hit, c.hitsA) << "touch at " << c.at.x << "," << c.at.y;
    }
    EXPECT_EQ(a->rect(), a->boundingBox());
}

// An item that takes another scale while it is pressed, as a level icon shrinks.
struct PressScaleCase {
    const char* name;
    float pressedScale;
    std::vector<Vec2> path;  // press, moves..., release
    // Read after the last move and before the release. It can differ from the result: in
    // "GrownReleasedBeyondItsOwnBox" no move is sent, so the item is still highlighted, but the
    // release at x 280 lies outside 150..250 and activates nothing.
    bool highlightedBeforeRelease;
    bool activated;
};

// The test framework finds this by argument lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const PressScaleCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuPressScaleTest : public MenuTest, public ::testing::WithParamInterface<PressScaleCase> {};

// The hooks rescale the item during the press, but hits go on being judged by the unscaled box. At
// 0.5 the drawn box is x 175..225, y 287.5..312.5, so (240, 320) misses the picture yet still
// activates. At 2 it is x 100..300, so (280, 300) is on the picture and yet does not.
TEST_P(MenuPressScaleTest, APressedItemKeepsTheHitAreaOfItsOwnSize) {
    const PressScaleCase& c = GetParam();
    a->onSelected = [this, &c] { a->setScale(c.pressedScale); };
    // Going back to scale 1 here lets the check after the release compare the hit area with the
    // full-size box.
    a->onUnselected = [this] { a->setScale(1); };
    harness->press(c.path.front());
    // Sends only the points between the first and the last. A path of two points has no moves.
    // Writing i + 1 < size avoids subtracting from an unsigned size.
    for (size_t i = 1; i + 1 < c.path.size(); ++i)
        harness->move(c.path[i]);
    EXPECT_EQ(menu->highlightedItem() == a, c.highlightedBeforeRelease)
        << "a at scale " << a->scale() << " is " << a->boundingBox().size.width << " wide";
    harness->release(c.path.back());
    const bool called = std::find(journal.begin(), journal.end(), "a callback") != journal.end();
    EXPECT_EQ(called, c.activated);
    EXPECT_EQ(a->rect(), a->boundingBox()) << "released, the hit area is the box again";
}

// a is 100 x 50 around (200, 300): its own box spans x 150..250 and y 275..325.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuPressScaleTest,
    ::testing::Values(
        PressScaleCase{
            "ShrunkReleasedNearTheEdge", 0.5f, {Vec2(240, 320), Vec2(240, 320)}, true, true},
        PressScaleCase{"ShrunkSlidToTheEdge",
                       0.5f,
                       {kOnA, Vec2(160, 280), Vec2(245, 322), Vec2(245, 322)},
                       true,
                       true},
        PressScaleCase{"ShrunkSlidOff", 0.5f, {kOnA, Vec2(255, 300), Vec2(255, 300)}, false, false},
        PressScaleCase{"GrownReleasedBeyondItsOwnBox", 2.0f, {kOnA, Vec2(280, 300)}, true, false},
        PressScaleCase{"GrownSlidBeyondItsOwnBox",
                       2.0f,
                       {kOnA, Vec2(290, 340), Vec2(290, 340)},
                       false,
                       false}),
    testsupport::CaseName());

TEST_F(MenuTest, TheHighlightFollowsTheFingerFromItemToItem) {
    harness->press(kOnA);
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(menu->highlightedItem(), a);
    harness->move(kOnB);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    // Leaving both items clears the highlight but does not end the touch: the next move back onto
    // "a" selects it again.
    harness->move(kOnNothing);
    EXPECT_EQ(menu->highlightedItem(), nullptr);
    harness->move(kOnA);
    harness->move(Vec2(210, 310));  // still on a: no new calls
    harness->release(Vec2(210, 310));
    // The release unselects the item before activating it, so a callback finds the item no longer
    // pressed.
    EXPECT_EQ(journal, (Journal{"a selected", "a unselected", "b selected", "b unselected",
                                "a selected", "a unselected", "a activate", "a callback"}));
    EXPECT_FALSE(a->isSelected());
}

// The point of release decides, not the item that was pressed first. "released on b without a
// move" shows that the release does its own hit test and does not rely on the last highlight.
TEST_F(MenuTest, ReleaseActivatesTheItemUnderTheFingerOnly) {
    struct Case {
        const char* name;
        std::vector<Vec2> path;  // press, moves..., release
        Journal activated;
    };
    const Case cases[] = {
        {"tap", {kOnA, kOnA}, {"a activate", "a callback"}},
        {"slid onto b", {kOnA, kOnB, kOnB}, {"b activate", "b callback"}},
        {"slid off", {kOnA, kOnNothing, kOnNothing}, {}},
        {"released on b without a move", {kOnA, kOnB}, {"b activate", "b callback"}},
        {"released on a disabled b", {kOnA, kOnB, kOnB}, {}},
    };
    for (const Case& c : cases) {
        journal.clear();
        // The cases share one stage, so this is set in each round. The text must match the name in
        // the table exactly, or "b" stays enabled and that case fails.
        b->setEnabled(std::string(c.name) != "released on a disabled b");
        harness->press(c.path.front());
        for (size_t i = 1; i + 1 < c.path.size(); ++i)
            harness->move(c.path[i]);
        harness->release(c.path.back());
        // Keeps the activation and callback lines only, because the select and unselect lines
        // differ with the path and belong to the test above.
        Journal activated;
        for (const std::string& line : journal) {
            if (line.find("activate") != std::string::npos ||
                line.find("callback") != std::string::npos) {
                activated.push_back(line);
            }
        }
        EXPECT_EQ(activated, c.activated) << c.name;
        EXPECT_FALSE(a->isSelected() || b->isSelected()) << c.name;
    }
}

// Cancelling takes the highlight away at once. The release that follows, though it is on the item,
// belongs to no touch the menu still holds and so adds nothing.
TEST_F(MenuTest, ACancelledTouchUnselectsWithoutActivating) {
    harness->press(kOnA);
    cancelTouch();
    harness->release(kOnA);
    EXPECT_EQ(journal, (Journal{"a selected", "a unselected"}));
}

TEST_F(MenuTest, AMenuLeavingTheStageLetsGoOfItsItem) {
    // Keeps the menu, and through it the pressed item, alive once the scene has let go of it.
    menu->retain();
    harness->press(kOnA);
    menu->removeFromParent();
    harness->release(kOnA);
    EXPECT_EQ(journal, (Journal{"a selected", "a unselected"}));
    menu->release();
}

// Calls activate directly, past the menu's own check. The override writes its line first, and the
// missing callback line shows that the base refuses when the item is disabled.
TEST_F(MenuTest, ADisabledItemIgnoresActivation) {
    a->setEnabled(false);
    a->activate();
    EXPECT_EQ(journal, (Journal{"a activate"}));
}

TEST_F(MenuTest, ASubclassCanPostponeTheActivation) {
    // Like a level icon: activation schedules the base activation 0.1 s later.
    struct Postponing : MenuItem {
        void activate() override {
            // The qualified call goes straight to the base. A plain activate() would come back to
            // this override and schedule again instead of running the callback.
            scheduleOnce([this](float) { MenuItem::activate(); }, 0.1f, "postponed");
        }
    };
    int calls = 0;
    auto* item = new Postponing();
    item->initWithCallback([&](Ref* sender) {
        EXPECT_EQ(sender, item);
        ++calls;
    });
    item->autorelease();
    item->setContentSize(Size(100, 50));
    // The free spot of the layout, so the tap can reach no other item.
    item->setPosition(kOnNothing);
    menu->addChild(item);
    harness->tap(kOnNothing);
    // The tap is over but the delay is not, so the callback must still be waiting. Only the
    // advance below lets it run.
    EXPECT_EQ(calls, 0);
    harness->advance(0.1);
    EXPECT_EQ(calls, 1);
}

// The removal happens while the item is still inside its own activation, so item and menu must
// survive until that call returns, although their parent has already dropped them.
TEST_F(MenuTest, ACallbackMayRemoveItsItemOrItsMenu) {
    struct Case {
        const char* name;
        std::function<void()> removal;
    };
    // The lambdas capture the fixture and read its pointers when they are called, so they act on
    // the nodes the latest restart built and not on those of the case before.
    const Case cases[] = {
        {"item", [this] { a->removeFromParent(); }},
        {"menu", [this] { menu->removeFromParent(); }},
        {"every child of the scene", [this] { scene->removeAllChildren(); }},
    };
    for (const Case& c : cases) {
        restart();
        int calls = 0;
        a->setCallback([&](Ref*) {
            ++calls;
            c.removal();
        });
        harness->tap(kOnA);
        harness->runFrame();  // drains the pool: the removed nodes are gone
        // The same point again. The count stays at 1 because nothing that was removed may still
        // react to a touch.
        harness->tap(kOnA);
        EXPECT_EQ(calls, 1) << c.name;
    }
}

TEST_F(MenuTest, OfTwoOverlappingMenusTheOneDrawnLaterWins) {
    struct Case {
        const char* name;
        int zOfSecond;
        const char* winner;
    };
    // Both menus cover the same point. With equal z the one added second is in front; at -1 it
    // falls behind the first, which then wins.
    for (const Case& c : {Case{"added later", 0, "front"}, Case{"lower z-order", -1, "back"}}) {
        restart();
        auto* first = RecordingItem::create("back", &journal);
        auto* second = RecordingItem::create("front", &journal);
        first->setPosition(kOnNothing);
        second->setPosition(kOnNothing);
        scene->addChild(Menu::create({first}), 0);
        scene->addChild(Menu::create({second}), c.zOfSecond);
        harness->tap(kOnNothing);
        // The exact list also proves that the losing menu and the node behind heard nothing of
        // this tap.
        EXPECT_EQ(
            journal,
            (Journal{std::string(c.winner) + " selected", std::string(c.winner) + " unselected",
                     std::string(c.winner) + " activate", std::string(c.winner) + " callback"}))
            << c.name;
    }
}

TEST_F(MenuTest, TheTargetAndHandlerFormCallsTheHandlerWithTheItem) {
    // A plain struct on the stack, so it has to outlive the last tap on the item that calls it.
    struct Screen {
        void pressed(Ref* sender) { senders.push_back(sender); }
        std::vector<Ref*> senders;
    } screen;
    a->setCallback(&screen, &Screen::pressed);
    harness->tap(kOnA);
    EXPECT_EQ(screen.senders, (std::vector<Ref*>{a}));
}

TEST_F(MenuTest, IsPlacedLikeALayerAndCascadesItsOpacity) {
    auto* item = ImageMenuItem::create("PlayButton.png", "PlayButton1.png", nullptr);
    menu->addChild(item);
    menu->setOpacity(128);
    EXPECT_EQ(menu->contentSize(), Stage::instance()->windowSize());
    EXPECT_TRUE(menu->ignoresAnchorPointForPosition());
    // The opacity passes through two levels, from menu to item and from item to picture. Neither
    // has an opacity of its own set here, so the 128 arrives unchanged.
    EXPECT_EQ(item->normalImage()->displayedOpacity(), 128);
}

// ImageMenuItem ---------------------------------------------------------------

class ImageMenuItemTest : public testsupport::StageFixture {};

TEST_F(ImageMenuItemTest, IsAnchoredAtItsCentreWithTheSizeOfTheNormalPicture) {
    auto* item = ImageMenuItem::create("PlayButton.png", "PlayButton1.png", nullptr);
    item->setPosition(Vec2(480, 320));
    EXPECT_EQ(item->anchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(item->contentSize(), Size(296, 108));
    // The centre is at (480, 320), so the lower-left corner is 480 - 148 = 332 and 320 - 54 = 266.
    EXPECT_EQ(item->rect(), Rect(332, 266, 296, 108));
}

// A disabled item shows its disabled picture even while pressed, and a state without a picture of
// its own falls back to the normal one.
TEST_F(ImageMenuItemTest, ShowsThePictureOfItsState) {
    auto* full = ImageMenuItem::create("Hint.png", "Hint1.png", "HintD.png", nullptr);
    auto* normalOnly = ImageMenuItem::create("ZoomIn.png", "", nullptr);
    struct Case {
        const char* name;
        ImageMenuItem* item;
        bool enabled;
        bool selected;
        Node* shown;
    };
    const Case cases[] = {
        {"normal", full, true, false, full->normalImage()},
        {"pressed", full, true, true, full->selectedImage()},
        {"disabled", full, false, false, full->disabledImage()},
        {"disabled while pressed", full, false, true, full->disabledImage()},
        {"pressed without a pressed picture", normalOnly, true, true, normalOnly->normalImage()},
        {"disabled without a disabled picture", normalOnly, false, false,
         normalOnly->normalImage()},
    };
    for (const Case& c : cases) {
        // Both flags are set in every round, so no case depends on the state the one before left
        // behind.
        c.item->setEnabled(c.enabled);
        c.selected ? c.item->selected() : c.item->unselected();
        // Without this check a null expected picture could match a null shown one, and the case
        // would pass while showing nothing.
        ASSERT_NE(c.shown, nullptr) << c.name;
        EXPECT_EQ(c.item->shownImage(), c.shown) << c.name;
        // Looks at all the pictures, not just the reported one, so that an old picture left
        // visible under the new one is caught. Pictures the item does not have are null and are
        // skipped.
        for (Node* image :
             {c.item->normalImage(), c.item->selectedImage(), c.item->disabledImage()}) {
            if (image) {
                EXPECT_EQ(image->isVisible(), image == c.shown) << c.name;
            }
        }
    }
}

TEST_F(ImageMenuItemTest, AMissingPictureShowsThePlaceholderAndIsLogged) {
    std::vector<std::string> lines;
    const int sink = Log::addSink([&](std::string_view line) { lines.emplace_back(line); });
    auto* item = ImageMenuItem::create("NoSuchButton.png", "NoSuchButton1.png", nullptr);
    // The sink writes to a local vector, so it is removed before the first ASSERT, which could
    // leave the function early with the sink still registered.
    Log::removeSink(sink);
    ASSERT_NE(item, nullptr);
    auto* normal = dynamic_cast<Sprite*>(item->normalImage());
    ASSERT_NE(normal, nullptr);
    EXPECT_TRUE(normal->isPlaceholder());
    ASSERT_FALSE(lines.empty());
    // The first line must name the normal picture. The name of the pressed one,
    // "NoSuchButton1.png", does not contain the searched text, so it cannot stand in for it.
    EXPECT_NE(lines.front().find("NoSuchButton.png"), std::string::npos) << lines.front();
}

TEST_F(ImageMenuItemTest, ScreenshotOfAMenuWithAPressedItem) {
    Scene* scene = runScene(Scene::create());
    scene->addChild(ColorLayer::create(Color4B{40, 60, 90, 255}));
    auto* play = ImageMenuItem::create("PlayButton.png", "PlayButton1.png", nullptr);
    auto* held = ImageMenuItem::create("PlayButton.png", "PlayButton1.png", nullptr);
    auto* resume = ImageMenuItem::create("ResumeBtn.png", "ResumeBtn1.png", nullptr);
    auto* hint = ImageMenuItem::create("Hint.png", "Hint1.png", "HintD.png", nullptr);
    auto* hintOff = ImageMenuItem::create("Hint.png", "Hint1.png", "HintD.png", nullptr);
    play->setPosition(Vec2(240, 480));
    held->setPosition(Vec2(720, 480));
    resume->setPosition(Vec2(240, 300));
    resume->setScale(0.8f);
    hint->setPosition(Vec2(620, 300));
    hintOff->setPosition(Vec2(820, 300));
    hintOff->setEnabled(false);
    auto* menu = Menu::create({play, held, resume, hint, hintOff});
    menu->setPosition(Vec2());
    scene->addChild(menu);
    harness->press(Vec2(720, 480));  // held down, never released
    // Stops here if the press did not take, since the probes of the held button would mean
    // nothing.
    ASSERT_TRUE(held->isSelected());
    std::string error;
    ASSERT_TRUE(harness->screenshot(outputFolder() + "/menu-pressed-item.png", &error)) << error;

    // From the top: the play buttons at y 160, the others at 340.
    const Color4B backdrop{40, 60, 90, 255};
    // Probes count y from the top of a 640 high window, so 480 becomes 160 and 300 becomes 340.
    // The play buttons are 296 wide, so 130 and 610 are the same spot on each, 38 pixels in from
    // the left edge. The probes at 140 and 340 lie 100 pixels either side of the resume button's
    // centre.
    const testsupport::PixelProbe probes[] = {
        {"the backdrop", 20, 20, backdrop},
        {"the play button's light purple body", 130, 160, {117, 63, 170, 255}},
        {"the play button's gloss", 240, 125, {200, 166, 230, 255}},
        {"the held play button's pressed, darker body", 610, 160, {77, 37, 117, 255}},
        {"the held play button's top, without the gloss", 720, 125, {105, 55, 152, 255}},
        {"the resume button, shrunk to 0.8", 175, 340, {114, 60, 166, 255}},
        {"left of the shrunk resume button", 140, 340, backdrop},
        {"right of the shrunk resume button", 340, 340, backdrop},
        {"the hint button's yellow bulb", 620, 340, {255, 222, 0, 255}},
        {"the disabled hint button's grey bulb", 820, 340, {119, 127, 139, 255}},
    };
    // Taken once, so that the probes all read the same frame.
    const Image shown = frame();
    for (const testsupport::PixelProbe& probe : probes)
        EXPECT_TRUE(probe.shownIn(shown));
}

}  // namespace
}  // namespace engine
