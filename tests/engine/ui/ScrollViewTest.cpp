/*
 * Checks a scroll view's offset range, zoom, drags, glides, touch sharing and clipping. Tests
 * either set values directly or send touches through the harness, then compare the view's state
 * with what a recording delegate heard. The offset is where the content's lower-left corner lies
 * in the view, so on each axis it runs from the view size minus the zoomed content size up to 0:
 * here -400..0 and -300..0. Glides and animations need frames to run, so tests advance the clock
 * to let a finger rest or a movement finish before they look.
 */
#include "engine/ui/ScrollView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/platform/sdl/ImageFile.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/Stage.h"
#include "engine/ui/ScrollViewDelegate.h"
#include "engine/View.h"
#include "tests/support/FrameDifference.h"
#include "tests/support/PixelProbe.h"
#include "tests/support/StageFixture.h"

namespace engine {
namespace {

// Notes every report, with the zoom scale the view had at that moment.
class RecordingDelegate : public ScrollViewDelegate {
public:
    // Stores the offset as well as the report, so that tests can follow the path the content took
    // and not just where it ended.
    void scrollViewDidScroll(ScrollView* view) override {
        reports.push_back("scroll");
        offsets.push_back(view->contentOffset());
    }
    void scrollViewDidZoom(ScrollView* view) override {
        reports.push_back("zoom");
        // Read during the report itself, which lets a test prove that the new scale is already in
        // place when the delegate hears of it.
        zoomSeenAtReport = view->zoomScale();
    }
    // Only scroll reports add an offset, so the number of offsets is the number of scrolls,
    // whatever zoom reports lie between them.
    size_t scrolls() const { return offsets.size(); }
    void clear() {
        reports.clear();
        offsets.clear();
    }

    // Both kinds in the order they came, for the tests that check that a zoom is followed by its
    // scroll.
    std::vector<std::string> reports;
    std::vector<Vec2> offsets;
    float zoomSeenAtReport = 0;
};

// A 400 x 300 view at (100, 80) onto 800 x 600 of content, on the stage.
class ScrollViewTest : public testsupport::StageFixture {
protected:
    static constexpr Vec2 kViewOrigin{100, 80};
    static constexpr Size kViewSize{400, 300};

    void SetUp() override {
        StageFixture::SetUp();
        scene = Scene::create();
        view = ScrollView::create(kViewSize);
        view->setPosition(kViewOrigin);
        view->setContentSize(Size(800, 600));
        // Attached after the content size is set, so nothing the view did before this can show up
        // as a report. The delegate is a member of the fixture and so outlives the test body.
        view->setDelegate(&delegate);
        scene->addChild(view);
        runScene(scene);
    }

    // A world point inside the view, `x`, `y` from its lower-left corner.
    static Vec2 inView(float x, float y) { return kViewOrigin + Vec2(x, y); }

    // Places the content in the middle of its range and forgets the report.
    void centre() {
        // Halfway along -400..0 and -300..0. That leaves 200 units to either side and 150 up and
        // down before a drag meets an edge.
        view->setContentOffset(Vec2(-200, -150));
        // Setting the offset is itself reported as a scroll, which would spoil the counts of the
        // test that follows.
        delegate.clear();
    }

    Scene* scene = nullptr;
    ScrollView* view = nullptr;
    RecordingDelegate delegate;
};

TEST_F(ScrollViewTest, TheDefaultContainerIsALayerTheSizeOfTheWindow) {
    // This view is never put on the stage, so what is checked are the values it starts with. The
    // content takes the window's size and not the 100 x 50 of the view. Both zoom limits start at
    // 1, so zooming does nothing until a test widens them.
    ScrollView* fresh = ScrollView::create(Size(100, 50));
    ASSERT_NE(dynamic_cast<Layer*>(fresh->container()), nullptr);
    EXPECT_EQ(fresh->contentSize(), Stage::instance()->windowSize());
    EXPECT_EQ(fresh->contentOffset(), Vec2(0, 0));
    EXPECT_EQ(fresh->viewSize(), Size(100, 50));
    EXPECT_EQ(fresh->zoomScale(), 1.0f);
    EXPECT_EQ(fresh->minScale(), 1.0f);
    EXPECT_EQ(fresh->maxScale(), 1.0f);
}

TEST_F(ScrollViewTest, ChildrenGoIntoTheContainer) {
    Node* child = Node::create();
    view->addChild(child, 3, 77);
    EXPECT_EQ(child->parent(), view->container());
    EXPECT_EQ(child->localZOrder(), 3);
    EXPECT_EQ(child->tag(), 77);
    // The removal also goes through the view, though the child's parent is the container. No frame
    // runs before the child is read again, so the pool's reference still holds it.
    view->removeChild(child);
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(view->container()->childCount(), 0u);
}

TEST_F(ScrollViewTest, TakesAContainerOfItsOwnButNotOneThatHasAParent) {
    Node* own = Node::create();
    // Sized before it is handed over: the view takes its content size from the container it is
    // given.
    own->setContentSize(Size(50, 60));
    ScrollView* custom = ScrollView::create(Size(40, 40), own);
    EXPECT_EQ(custom->container(), own);
    EXPECT_EQ(custom->contentSize(), Size(50, 60));

    std::vector<std::string> lines;
    const int sink = Log::addSink([&](std::string_view line) { lines.emplace_back(line); });
    // This container already sits in the fixture's view, and a node can have only one parent. The
    // refusal costs one log line and leaves a working view with a default container, not a null
    // one.
    ScrollView* refused = ScrollView::create(Size(40, 40), view->container());
    Log::removeSink(sink);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_NE(refused->container(), view->container());
    EXPECT_EQ(refused->contentSize(), Stage::instance()->windowSize()) << "the default one instead";
}

TEST_F(ScrollViewTest, SettingTheContentSizeResizesTheContainerAndKeepsTheOffset) {
    // The offset is inside both the old and the new range, so it has no reason to change when the
    // content grows.
    view->setContentOffset(Vec2(-30, -40));
    view->setContentSize(Size(1274, 811));
    EXPECT_EQ(view->container()->contentSize(), Size(1274, 811));
    // Asked as a ScrollView, the content size is the container's. The last check asks through a
    // Node pointer, where the same name gives the size of the view node itself.
    EXPECT_EQ(view->contentSize(), Size(1274, 811));
    EXPECT_EQ(view->contentOffset(), Vec2(-30, -40));
    // The node itself keeps the size of its view.
    EXPECT_EQ(static_cast<Node*>(view)->contentSize(), kViewSize);
}

// A view and its content, the zoom and the offset asked for, and the offset that must come out.
struct ClampCase {
    const char* name;
    Size view;
    Size content;
    float zoom;
    bool bounceable;
    Vec2 requested;
    Vec2 expected;
};

// On each axis the lower limit is the view minus the zoomed content. Zoomed to 1.5 that is 400 -
// 1200 = -800 and 300 - 900 = -600. For the play picture it is 960 - 960 = 0 and 520 - 640 = -120.
// Content smaller than the view cannot scroll: it is held at the left, 0, and at the top, 300 -
// 100 = 200. With bouncing on, the value is taken as it is.
TEST_F(ScrollViewTest, OffsetsAreClampedToTheScrollRangeWhenBouncingIsOff) {
    const ClampCase cases[] = {
        {"inside", {400, 300}, {800, 600}, 1.0f, false, {-100, -50}, {-100, -50}},
        {"above the range", {400, 300}, {800, 600}, 1.0f, false, {50, 20}, {0, 0}},
        {"below the range", {400, 300}, {800, 600}, 1.0f, false, {-900, -900}, {-400, -300}},
        {"zoomed, inside", {400, 300}, {800, 600}, 1.5f, false, {-700, -500}, {-700, -500}},
        {"zoomed, below", {400, 300}, {800, 600}, 1.5f, false, {-2000, -2000}, {-800, -600}},
        {"zoomed, above", {400, 300}, {800, 600}, 1.5f, false, {10, 10}, {0, 0}},
        {"play picture to its top", {960, 520}, {960, 640}, 1.0f, false, {-960, -640}, {0, -120}},
        {"small content: left, top", {400, 300}, {200, 100}, 1.0f, false, {-50, 50}, {0, 200}},
        {"bouncing: unclamped", {400, 300}, {800, 600}, 1.0f, true, {50, -900}, {50, -900}},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollView* v = ScrollView::create(c.view);
        v->setContentSize(c.content);
        v->setBounceable(c.bounceable);
        // The order matters from here on. With the default limits the zoom would be held at 1, and
        // a zoom shifts the offset, so the limits come first, then the zoom, and the offset last.
        v->setMinScale(0.5f);
        v->setMaxScale(2.0f);
        v->setZoomScale(c.zoom);
        v->setContentOffset(c.requested);
        EXPECT_EQ(v->contentOffset(), c.expected);
    }
}

// A report follows each call and not each change, so a repeated or fully clamped value is reported
// too. The delegate hears the clamped offset and not the one asked for.
TEST_F(ScrollViewTest, EverySettingOfTheOffsetReportsAScroll) {
    view->setBounceable(false);
    view->setContentOffset(Vec2(-10, -10));
    view->setContentOffset(Vec2(-10, -10));  // the same value
    view->setContentOffset(Vec2(50, 50));    // clamped to (0, 0)
    view->setContentOffset(Vec2(60, 60));    // clamped to (0, 0) again
    EXPECT_EQ(delegate.reports, (std::vector<std::string>(4, "scroll")));
    EXPECT_EQ(delegate.offsets, (std::vector<Vec2>{{-10, -10}, {-10, -10}, {0, 0}, {0, 0}}));
}

TEST_F(ScrollViewTest, AnAnimatedOffsetMovesThereReportingEveryFrame) {
    view->setContentOffset(Vec2(-100, -60), true);
    EXPECT_TRUE(view->isAnimatingScroll());
    EXPECT_EQ(view->contentOffset(), Vec2(0, 0)) << "it moves from the next frame on";
    // The two extra frames leave room for the start of the animation and for a duration that is no
    // whole number of frames.
    harness->advance(ScrollView::kAnimationSeconds + 2 * Harness::kFrameSeconds);
    EXPECT_FALSE(view->isAnimatingScroll());
    EXPECT_EQ(view->contentOffset(), Vec2(-100, -60));
    // A lower bound only, since the exact count depends on how the duration divides into frames.
    EXPECT_GE(delegate.scrolls(), 9u);
    // Starts at 1 because each offset is compared with the one before it. Equal values are
    // allowed; a step back to the right is not.
    for (size_t i = 1; i < delegate.offsets.size(); ++i) {
        EXPECT_LE(delegate.offsets[i].x, delegate.offsets[i - 1].x) << "moves one way";
    }
}

struct ZoomCase {
    float minScale;
    float maxScale;
    float requested;
    float expected;
};

// The request is held within the limits and then reported, even when the scale stays at 1. The
// exact list also shows that setting the limits reports nothing here.
TEST_F(ScrollViewTest, AZoomIsClampedAndReportsAZoomThenAScroll) {
    const ZoomCase cases[] = {
        {1.0f, 1.0f, 2.0f, 1.0f},   // the default limits hold it at 1.0
        {0.5f, 2.0f, 3.0f, 2.0f},   // above the limit
        {0.5f, 2.0f, 0.25f, 0.5f},  // below the limit
        {0.5f, 2.0f, 1.5f, 1.5f},   // inside
        {0.5f, 2.0f, 1.0f, 1.0f},   // unchanged
    };
    for (const ZoomCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "request " << c.requested << " within [" << c.minScale
                                        << ", " << c.maxScale << "]");
        // A new view for each case, so the scale starts at 1 and no limits are left over from the
        // case before.
        ScrollView* v = ScrollView::create(Size(400, 300));
        RecordingDelegate heard;
        v->setDelegate(&heard);
        v->setMinScale(c.minScale);
        v->setMaxScale(c.maxScale);
        v->setZoomScale(c.requested);
        EXPECT_EQ(v->zoomScale(), c.expected);
        EXPECT_EQ(heard.reports, (std::vector<std::string>{"zoom", "scroll"}));
        EXPECT_EQ(heard.zoomSeenAtReport, c.expected) << "the zoom report comes after the change";
    }
}

TEST_F(ScrollViewTest, AZoomKeepsThePointUnderTheMiddleOfTheView) {
    // The default upper limit of 1 would turn the zoom below into no zoom at all.
    view->setMaxScale(2.0f);
    view->setContentOffset(Vec2(-100, -100));
    // The middle (200, 150) of the view shows (300, 250) of the content.
    view->setZoomScale(2.0f);
    // At scale 2 the content point (300, 250) lies at (600, 500) from the content's corner. To
    // stay under (200, 150) the offset must be (-400, -350), which is well inside the new range,
    // so clamping plays no part.
    EXPECT_EQ(view->contentOffset(), Vec2(200 - 600, 150 - 500));
    // The zoom is the scale of the container. The view node keeps its own scale, which is a
    // separate setting.
    EXPECT_EQ(view->container()->scale(), 2.0f);
}

TEST_F(ScrollViewTest, AnAnimatedZoomReachesItsScaleReportingOnTheWay) {
    view->setMaxScale(2.0f);
    // Asks for more than the limit, so the animation has to end at 2 and not at 3.
    view->setZoomScale(3.0f, true);
    harness->advance(ScrollView::kAnimationSeconds + 2 * Harness::kFrameSeconds);
    EXPECT_EQ(view->zoomScale(), 2.0f);
    EXPECT_FALSE(view->isAnimatingScroll());
    // At least two rounds of a zoom and a scroll, so the change came in steps and not in one jump
    // at the end.
    ASSERT_GE(delegate.reports.size(), 4u);
    EXPECT_EQ(delegate.reports[0], "zoom");
    EXPECT_EQ(delegate.reports[1], "scroll");
}

TEST_F(ScrollViewTest, RefusesSettingsThatAreNotNumbersWithOneLogLineEach) {
    std::vector<std::string> lines;
    const int sink = Log::addSink([&](std::string_view line) { lines.emplace_back(line); });
    // Comparisons with NaN are false, so an ordinary clamp to the limits may let it through. That
    // is why it is tried besides the zero and negative values.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    view->setZoomScale(0);
    view->setZoomScale(nan);
    view->setMinScale(-1);
    view->setMaxScale(nan);
    view->setContentOffset(Vec2(nan, 0));
    view->setDragThreshold(-2);
    view->setContentSize(Size(-5, 10));
    // Removed before the checks, as the sink holds a reference to the local vector.
    Log::removeSink(sink);
    // One line for each of the seven calls above. A refused call changes nothing and reports
    // nothing, as the checks that follow show.
    EXPECT_EQ(lines.size(), 7u);
    for (const std::string& line : lines)
        EXPECT_NE(line.find("ScrollView"), std::string::npos);
    EXPECT_EQ(view->zoomScale(), 1.0f);
    EXPECT_EQ(view->minScale(), 1.0f);
    EXPECT_EQ(view->maxScale(), 1.0f);
    EXPECT_EQ(view->contentOffset(), Vec2(0, 0));
    EXPECT_EQ(view->dragThreshold(), ScrollView::kDefaultDragThreshold);
    EXPECT_EQ(view->contentSize(), Size(800, 600));
    EXPECT_THAT(delegate.reports, ::testing::IsEmpty());
}

TEST_F(ScrollViewTest, ItsAnchorPointIsThePivotOfItsOwnScale) {
    view->setPosition(Vec2(0, 120));
    view->setAnchorPoint(Vec2(0, 0));
    view->setScale(1.5f);
    EXPECT_EQ(view->boundingBox(), Rect(0, 120, 600, 450));
    view->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The position still marks the unscaled lower-left corner, and the anchor only says where the
    // scaling pivots. The pivot is (0 + 200, 120 + 150) = (200, 270), and half of 600 x 450 taken
    // off gives (-100, 45). If the anchor also moved the node, the corner would be at (-300,
    // -105).
    EXPECT_EQ(view->boundingBox(), Rect(-100, 45, 600, 450));
}

// Drags --------------------------------------------------------------------------

struct ThresholdCase {
    float distance;
    bool drags;
};

// A move of 7 is still a tap and one of 8 is a drag. Once it starts, the content moves by the
// whole distance since the press: for 8 the offset goes from -200 to -192, with nothing taken off
// for the threshold.
TEST_F(ScrollViewTest, ADragStartsOnlyPastTheThreshold) {
    const ThresholdCase cases[] = {{6, false}, {7, false}, {8, true}};
    for (const ThresholdCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "moved " << c.distance);
        centre();
        harness->press(inView(100, 100));
        harness->move(inView(100 + c.distance, 100));
        EXPECT_EQ(view->isDragging(), c.drags);
        EXPECT_EQ(view->isTouchMoved(), c.drags);
        EXPECT_EQ(delegate.scrolls(), c.drags ? 1u : 0u);
        // A drag catches up with the finger at once.
        EXPECT_EQ(view->contentOffset(), Vec2(c.drags ? -200 + c.distance : -200, -150));
        harness->release(inView(100 + c.distance, 100));
        EXPECT_FALSE(view->isDragging());
        EXPECT_EQ(view->isTouchMoved(), c.drags) << "stays known until the next touch";
        // Lets a glide left by this case run out, so it cannot move the content or add reports
        // during the next one.
        harness->advance(2);
    }
}

TEST_F(ScrollViewTest, TheThresholdCanBeChanged) {
    centre();
    view->setDragThreshold(20);
    harness->press(inView(100, 100));
    harness->move(inView(115, 100));
    EXPECT_FALSE(view->isDragging());
    // The distance counts from the press and not from the last move: this step is only 6 long, but
    // the finger is now 21 away from where it went down.
    harness->move(inView(121, 100));
    EXPECT_TRUE(view->isDragging());
}

TEST_F(ScrollViewTest, ADragReportsAScrollAtEveryMoveAlsoAtTheEdge) {
    view->setBounceable(false);
    view->setContentOffset(Vec2(0, -150));  // at the left edge
    delegate.clear();
    harness->press(inView(100, 100));
    const float xs[] = {110, 130, 150, 170};  // to the right: against the edge
    for (float x : xs)
        harness->move(inView(x, 100));
    // The four moves push the content against its edge. The offset stays at 0, and still each move
    // is reported.
    EXPECT_EQ(delegate.scrolls(), 4u);
    EXPECT_EQ(view->contentOffset(), Vec2(0, -150));
    const float back[] = {150, 120};
    for (float x : back)
        harness->move(inView(x, 100));
    EXPECT_EQ(delegate.scrolls(), 6u);
    // The finger turns at 170 and comes back to 120, so the content moves by -50. Measured from
    // the press at 100 it would be 20 to the right, and the content would stay stuck at the edge
    // until the finger had made up the lost way.
    EXPECT_EQ(view->contentOffset(), Vec2(-50, -150)) << "follows the finger back at once";
}

struct DirectionCase {
    ScrollView::Direction direction;
    Vec2 expected;
};

// The finger moves by (30, 20) in two steps. An axis the direction leaves out keeps its offset,
// but both moves are reported in each case, even with None, where nothing moves.
TEST_F(ScrollViewTest, TheDirectionChoosesTheAxesThatFollowTheFinger) {
    const DirectionCase cases[] = {
        {ScrollView::Direction::None, {-200, -150}},
        {ScrollView::Direction::Horizontal, {-170, -150}},
        {ScrollView::Direction::Vertical, {-200, -130}},
        {ScrollView::Direction::Both, {-170, -130}},
    };
    for (const DirectionCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        centre();
        view->setDirection(c.direction);
        harness->press(inView(100, 100));
        harness->move(inView(115, 110));
        harness->move(inView(130, 120));
        harness->advance(0.5);  // rest, so nothing glides
        harness->release(inView(130, 120));
        EXPECT_EQ(view->contentOffset(), c.expected);
        EXPECT_EQ(delegate.scrolls(), 2u);
    }
}

// The view is drawn at twice its size, so 40 units of finger travel are 20 of its own, and the
// offset goes from -200 to -180. Using the screen distance would make the content run ahead of the
// finger.
TEST_F(ScrollViewTest, ADragFollowsTheFingerInTheViewsOwnUnits) {
    centre();
    view->setAnchorPoint(Vec2(0, 0));
    view->setScale(2.0f);
    harness->press(inView(100, 100));
    harness->move(inView(140, 100));
    harness->advance(0.5);
    harness->release(inView(140, 100));
    EXPECT_EQ(view->contentOffset(), Vec2(-180, -150));
}

TEST_F(ScrollViewTest, TheContentGlidesOnAfterReleaseAndStops) {
    view->setContentSize(Size(4000, 600));  // room enough to glide without meeting an edge
    centre();
    // The finger moves 100 to the left in five frames and is let go while still moving, which is
    // what starts a glide. The content is then at -200 - 100 = -300.
    harness->drag(inView(300, 100), inView(200, 100), 5 * Harness::kFrameSeconds);
    const float released = view->contentOffset().x;
    EXPECT_EQ(released, -300);
    EXPECT_TRUE(view->isGliding());
    const size_t reportsAtRelease = delegate.scrolls();
    harness->advance(0.25);
    EXPECT_LT(view->contentOffset().x, released) << "it goes on the way it was dragged";
    EXPECT_GT(delegate.scrolls(), reportsAtRelease) << "and reports as it moves";
    harness->advance(3);
    EXPECT_FALSE(view->isGliding());
    const Vec2 stopped = view->contentOffset();
    const size_t reportsWhenStopped = delegate.scrolls();
    // Another second after the stop. Neither the offset nor the number of reports may change, so a
    // finished glide no longer does any work.
    harness->advance(1);
    EXPECT_EQ(view->contentOffset(), stopped);
    EXPECT_EQ(delegate.scrolls(), reportsWhenStopped);
    // Each glide step moved less than the one before.
    const auto& o = delegate.offsets;
    // Starting two past the release makes both steps compared lie between offsets of the glide,
    // with none from the drag. The small margin allows for rounding in float.
    for (size_t i = reportsAtRelease + 2; i < o.size(); ++i) {
        EXPECT_LE(std::abs(o[i].x - o[i - 1].x), std::abs(o[i - 1].x - o[i - 2].x) + 1e-3f);
    }
}

// The drag leaves the content at -390, only 10 short of its limit of -400. The glide must use up
// those 10, stop there, and count as finished.
TEST_F(ScrollViewTest, AGlideIsHeldByTheEdgeWhenBouncingIsOff) {
    view->setBounceable(false);
    view->setContentOffset(Vec2(-350, -150));
    harness->drag(inView(300, 100), inView(260, 100), 2 * Harness::kFrameSeconds);
    harness->advance(3);
    EXPECT_FALSE(view->isGliding());
    EXPECT_EQ(view->contentOffset(), Vec2(-400, -150));
}

TEST_F(ScrollViewTest, ABouncingViewReturnsIntoItsRangeAfterADrag) {
    view->setContentOffset(Vec2(-20, -150));
    harness->press(inView(100, 100));
    harness->move(inView(200, 100));
    // The rest takes the speed out of the drag, so the way back after the release is the bounce
    // alone and not mixed with a glide.
    harness->advance(0.5);
    harness->release(inView(200, 100));
    EXPECT_EQ(view->contentOffset(), Vec2(80, -150)) << "the finger took it past the edge";
    harness->advance(1);
    // The offset of 80 lies past the upper end of the x range and returns to 0. The y offset was
    // inside its range and stays as it was.
    EXPECT_EQ(view->contentOffset(), Vec2(0, -150));
}

TEST_F(ScrollViewTest, AFingerThatRestedBeforeReleaseStartsNoGlide) {
    centre();
    harness->press(inView(100, 100));
    harness->move(inView(150, 100));
    harness->advance(0.5);
    harness->release(inView(150, 100));
    EXPECT_FALSE(view->isGliding());
    EXPECT_EQ(view->contentOffset(), Vec2(-150, -150));
}

TEST_F(ScrollViewTest, ANewTouchCatchesAGlide) {
    centre();
    harness->drag(inView(300, 100), inView(200, 100), 5 * Harness::kFrameSeconds);
    // Without a glide under way, the check after the press would pass without showing anything.
    ASSERT_TRUE(view->isGliding());
    harness->press(inView(100, 100));
    EXPECT_FALSE(view->isGliding());
    // The press begins a new touch, so the moved mark left by the drag is reset until this finger
    // moves as well.
    EXPECT_FALSE(view->isTouchMoved());
}

// Touch sharing and drawing ----------------------------------------------------------

TEST_F(ScrollViewTest, ClaimsTouchesInItsViewWithoutSwallowingThem) {
    // Written by the node below the view. Hearing both the beginning and the end proves that the
    // view took the touch without swallowing it.
    std::vector<std::string> below;
    Node* under = Node::create();
    scene->addChild(under, -1);  // drawn before the view, so offered the touch after it
    auto* listener = TouchListener::create();
    // Returns true to claim the touch, since otherwise the listener would not be told of its end.
    listener->onTouchBegan = [&](Touch*) {
        below.push_back("began");
        return true;
    };
    listener->onTouchEnded = [&](Touch*) { below.push_back("ended"); };
    Stage::instance()->eventDispatcher().addListener(listener, under);

    centre();
    harness->drag(inView(100, 100), inView(150, 100), 3 * Harness::kFrameSeconds);
    EXPECT_TRUE(view->isTouchMoved()) << "the view took the touch";
    EXPECT_EQ(below, (std::vector<std::string>{"began", "ended"}))
        << "and left it to the node below";

    // A touch that begins outside the view is not the view's.
    harness->advance(3);
    // Cleared after the wait above, so that a late report from the first drag's glide is not
    // counted against the second.
    delegate.clear();
    below.clear();
    // Begins 20 to the left of the view and ends 40 inside it. Where the touch begins decides, so
    // crossing into the view later scrolls nothing.
    harness->drag(inView(-20, 100), inView(-20 + 60, 100), 3 * Harness::kFrameSeconds);
    EXPECT_EQ(delegate.scrolls(), 0u);
    EXPECT_EQ(below, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(ScrollViewTest, AHiddenViewTakesNoTouch) {
    centre();
    view->setVisible(false);
    harness->drag(inView(100, 100), inView(150, 100), 3 * Harness::kFrameSeconds);
    EXPECT_EQ(delegate.scrolls(), 0u);
}

TEST_F(ScrollViewTest, DrawsOnlyInsideItsViewRectangle) {
    // White over the whole content. Scrolled as below it would cover x -100..700 and y -70..530 on
    // the stage, so it reaches past the view on all four sides and would show if it were not
    // clipped.
    view->addChild(ColorLayer::create(Color4B{255, 255, 255, 255}, 800, 600));
    view->setContentOffset(Vec2(-200, -150));
    harness->runFrame();
    const Image image = frame();
    // The probe positions are worked out for this frame size; with another one they would look at
    // the wrong places.
    ASSERT_EQ(image.width, 960);
    ASSERT_EQ(image.height, 640);
    const Color4B white{255, 255, 255, 255};
    const Color4B black{0, 0, 0, 255};
    // The view spans x 100..499 and, from the top, y 260..559.
    struct PixelCheck {
        int x, y;
        Color4B expected;
    };
    // On each side there is one probe on the last pixel inside and one on the first pixel outside,
    // so a clip that is off by a single pixel is caught. The last two look far away from the view.
    const PixelCheck probes[] = {
        {100, 400, white}, {499, 400, white}, {300, 260, white}, {300, 559, white},
        {99, 400, black},  {500, 400, black}, {300, 259, black}, {300, 560, black},
        {20, 20, black},   {900, 600, black},
    };
    for (const PixelCheck& p : probes) {
        const Color4B shown = testsupport::PixelProbe::colourAt(image, p.x, p.y);
        EXPECT_EQ(shown, p.expected)
            << "at (" << p.x << ", " << p.y << "): drawn "
            << testsupport::PixelProbe::describe(shown) << " alpha " << int{shown.a};
    }
}

TEST_F(ScrollViewTest, ScreenshotOfAPictureClippedToTheView) {
    ColorLayer* backdrop = ColorLayer::create(Color4B{40, 60, 90, 255});
    scene->addChild(backdrop, -1);
    Sprite* picture = Sprite::create("levels/bedroom/background.jpg");
    // A placeholder would have another size and other pixels, so the comparison below would fail
    // for a reason that has nothing to do with clipping.
    ASSERT_FALSE(picture->isPlaceholder());
    // Puts the picture's corner on the content's origin, so that the offset alone says which part
    // of it is seen.
    picture->setAnchorPoint(Vec2(0, 0));
    view->setContentSize(picture->contentSize());
    view->addChild(picture);
    view->setPosition(Vec2(120, 90));
    view->setViewSize(Size(720, 460));
    view->setContentOffset(Vec2(-300, -200));
    harness->runFrame();
    std::string error;
    ASSERT_TRUE(harness->screenshot(outputFolder() + "/scrollview-clipped.png", &error)) << error;

    // The frame it must be: the backdrop, and in the view (x 120..839 and, from the top,
    // y 90..549) the picture from 300 across and 200 up, which puts window pixel (x, y) on
    // picture pixel (x + 180, y + 210) from its top-left.
    const std::optional<Image> source = ImageFile::load(
        std::string(GLIMMER_SOURCE_DIR) + "/Resources/levels/bedroom/background.jpg", &error);
    ASSERT_TRUE(source) << error;
    // Copied from the drawn frame only to get an image of the right size; the loops overwrite
    // every pixel of it.
    Image expected = frame();
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            const bool inView = x >= 120 && x < 840 && y >= 90 && y < 550;
            const uint8_t backdropColour[] = {40, 60, 90, 255};
            // The view begins at x 120 and the content is scrolled by 300, hence x - 120 + 300.
            // The view's top row, 90, reads picture row 300; below it come 460 rows in view and
            // 200 scrolled off, so the shift of 210 fits a picture 960 rows high.
            const uint8_t* colour = inView ? source->pixel(x + 180, y + 210) : backdropColour;
            // Four bytes per pixel. The index is computed in size_t, which keeps the product out
            // of int.
            std::copy(colour, colour + 4,
                      &expected.pixels[(static_cast<size_t>(y) * expected.width + x) * 4]);
        }
    }
    const testsupport::FrameDifference difference =
        testsupport::FrameDifference::between(frame(), expected);
    // Compares the full frame and not just probes, so a shifted picture or a stray pixel outside
    // the view fails as well.
    EXPECT_EQ(difference.unmatched, 0) << difference.describe();
}

}  // namespace
}  // namespace engine
