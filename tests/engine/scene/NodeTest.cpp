/*
 * Checks the scene tree by its visible results: the order in which nodes draw, the boxes and
 * points their transforms give, the opacity they show, and when their actions and callbacks run.
 * Each test builds a small tree and compares what it then reads with numbers worked out by hand.
 * Two tables of cases drive the bounding box and opacity tests. The tests that depend on frames
 * put a scene on the stage with runScene, and those about time move the clock through
 * harness->advance, so nothing waits for real time.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveBy.h"
#include "engine/action/Sequence.h"
#include "engine/base/RefPtr.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/Stage.h"
#include "tests/support/CaseName.h"
#include "tests/support/StageFixture.h"

namespace engine {
namespace {

// A node that notes when it is drawn.
class DrawnNode : public Node {
public:
    // The log is borrowed, so the vector must outlive the last draw of the node. The constructor
    // is private, which leaves this as the way to make one from outside, with init() done before
    // the node is handed out.
    static DrawnNode* create(std::string name, std::vector<std::string>* log) {
        auto* node = new DrawnNode(std::move(name), log);
        node->init();
        node->autorelease();
        return node;
    }
    // Adds one entry per call, so a test that lists each label once also relies on exactly one
    // frame having been drawn.
    void draw(RenderQueue&, const Affine&) override { log_->push_back(label_); }

private:
    DrawnNode(std::string name, std::vector<std::string>* log)
        : label_(std::move(name)), log_(log) {}
    std::string label_;
    std::vector<std::string>* log_;
};

using NodeTest = testsupport::StageFixture;

// Children with a negative order draw before their parent, the others after it. The two at order 1
// keep the order in which they were added.
TEST_F(NodeTest, ChildrenDrawBySortOrderThenOrderOfAdding) {
    std::vector<std::string> drawn;
    Scene* scene = Scene::create();
    auto* parent = DrawnNode::create("parent", &drawn);
    parent->addChild(DrawnNode::create("z1-first", &drawn), 1);
    parent->addChild(DrawnNode::create("z-1", &drawn), -1);
    parent->addChild(DrawnNode::create("z0", &drawn), 0);
    parent->addChild(DrawnNode::create("z1-second", &drawn), 1);
    Node* late = DrawnNode::create("z0-moved-to-2", &drawn);
    parent->addChild(late, 0);
    // Changed after adding, to show that a new order moves a child already in the list: at 0 it
    // would draw straight after "z0", at 2 it comes last.
    late->setLocalZOrder(2);
    scene->addChild(parent);
    runScene(scene);
    EXPECT_EQ(drawn, (std::vector<std::string>{"z-1", "parent", "z0", "z1-first", "z1-second",
                                               "z0-moved-to-2"}));
}

// The second addChild must leave both sides as they were: the child keeps its first parent, and
// the refusing node does not list it.
TEST_F(NodeTest, RefusesAChildThatHasAParent) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    a->addChild(child);
    b->addChild(child);
    EXPECT_EQ(child->parent(), a);
    EXPECT_EQ(b->childCount(), 0u);
}

// The rotation is in degrees, and expected holds the lower-left corner followed by width and
// height. The cases fill the fields by position, so the order of the fields matters.
struct BoxCase {
    const char* name;
    Vec2 anchor;
    float scaleX, scaleY, rotation;
    Rect expected;
};

class BoundingBoxTest : public testsupport::StageFixture,
                        public ::testing::WithParamInterface<BoxCase> {};

// The anchor point of the 40 by 20 content lands on (100, 50), and scale and rotation work about
// it. Centred and scaled by 2 and 0.5, the box is 80 by 10 and starts at (100 - 40, 50 - 5) = (60,
// 45).
TEST_P(BoundingBoxTest, IsTheAxisAlignedBoxOfTheTransformedContent) {
    const BoxCase& c = GetParam();
    Node* node = Node::create();
    node->setContentSize(Size(40, 20));
    node->setAnchorPoint(c.anchor);
    node->setPosition(100, 50);
    node->setScaleX(c.scaleX);
    node->setScaleY(c.scaleY);
    node->setRotation(c.rotation);
    const Rect box = node->boundingBox();
    EXPECT_NEAR(box.minX(), c.expected.minX(), 1e-3) << c.name;
    EXPECT_NEAR(box.minY(), c.expected.minY(), 1e-3) << c.name;
    EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3) << c.name;
    EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3) << c.name;
}

// For the eighth turn, half the box is (20 + 10) * cos 45° = 21.2132 in both directions. With x
// mirrored about a lower-left anchor, the content runs from 60 to 100, and the width stays
// positive.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoundingBoxTest,
    ::testing::Values(BoxCase{"plain, lower-left anchor", {0, 0}, 1, 1, 0, {100, 50, 40, 20}},
                      BoxCase{"centred", {0.5f, 0.5f}, 1, 1, 0, {80, 40, 40, 20}},
                      BoxCase{
                          "scaled about its centre", {0.5f, 0.5f}, 2, 0.5f, 0, {60, 45, 80, 10}},
                      BoxCase{"quarter turn", {0.5f, 0.5f}, 1, 1, 90, {90, 30, 20, 40}},
                      BoxCase{"eighth turn",
                              {0.5f, 0.5f},
                              1,
                              1,
                              45,
                              {100 - 21.2132f, 50 - 21.2132f, 42.4264f, 42.4264f}},
                      BoxCase{"negative scale mirrors", {0, 0}, -1, 1, 0, {60, 50, 40, 20}}),
    testsupport::CaseName());

// A parent at opacity 128 under a grandparent at 255 that cascades too, and
// a child at 255: what the child shows after each change of the hierarchy.
struct CascadeCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture anything and work on the
    // three nodes passed in. The child has no parent yet when this is called.
    void (*change)(Node* grand, Node* parent, Node* child);
    uint8_t shown;
};

class CascadeTest : public NodeTest, public ::testing::WithParamInterface<CascadeCase> {};

TEST_P(CascadeTest, ChildShowsItsAncestorsCascadedOpacity) {
    // These references keep the nodes alive whatever the change does to the tree, so the child can
    // still be read after it was removed.
    RefPtr<Node> grand(Node::create());
    RefPtr<Node> parent(Node::create());
    RefPtr<Node> child(Node::create());
    grand->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    grand->addChild(parent.get());
    GetParam().change(grand.get(), parent.get(), child.get());
    EXPECT_EQ(child->displayedOpacity(), GetParam().shown) << GetParam().name;
}

const CascadeCase kCascades[] = {
    {"added_to_a_parent_that_cascades",
     [](Node*, Node* parent, Node* child) {
         // Cascading is on before the child arrives, so addChild itself has to bring the child's
         // shown opacity to 128.
         parent->setCascadeOpacityEnabled(true);
         parent->addChild(child);
     },
     128},
    {"parent_starts_cascading",
     [](Node*, Node* parent, Node* child) {
         // The reverse order: the child is already there, so switching cascading on has to reach
         // existing children.
         parent->addChild(child);
         parent->setCascadeOpacityEnabled(true);
     },
     128},
    {"parent_stops_cascading",
     [](Node*, Node* parent, Node* child) {
         parent->setCascadeOpacityEnabled(true);
         parent->addChild(child);
         parent->setCascadeOpacityEnabled(false);
     },
     255},
    {"removed_from_a_parent_that_cascades",
     [](Node*, Node* parent, Node* child) {
         parent->setCascadeOpacityEnabled(true);
         parent->addChild(child);
         // Removal has to undo the inherited part, which leaves the child's own 255.
         parent->removeChild(child);
     },
     255},
    {"moved_from_a_parent_that_does_not_cascade_to_one_that_does",
     [](Node* grand, Node* parent, Node* child) {
         parent->addChild(child);
         parent->removeChild(child);
         // The child is now a sibling of the parent, whose 128 no longer counts. The later change
         // to 64 must reach it from the grandparent alone.
         grand->addChild(child);
         grand->setOpacity(64);
     },
     64},
    {"grandparent_and_parent_cascade",
     [](Node* grand, Node* parent, Node* child) {
         // The parent is fully opaque itself, so the 128 has to pass through two levels to reach
         // the child.
         grand->setOpacity(128);
         parent->setOpacity(255);
         parent->setCascadeOpacityEnabled(true);
         parent->addChild(child);
     },
     128},
};

INSTANTIATE_TEST_SUITE_P(Hierarchy, CascadeTest, ::testing::ValuesIn(kCascades),
                         [](const ::testing::TestParamInfo<CascadeCase>& param) {
                             // This becomes part of the test's name, so the names in the table
                             // must be unique and hold no spaces or punctuation.
                             return std::string(param.param.name);
                         });

TEST_F(NodeTest, ClockwiseRotationTurnsTheRightEdgeDownwards) {
    Node* node = Node::create();
    node->setContentSize(Size(10, 0));
    node->setRotation(90);
    const Vec2 end = node->convertToWorldSpace(Vec2(10, 0));
    EXPECT_NEAR(end.x, 0, 1e-4);
    EXPECT_NEAR(end.y, -10, 1e-4);
}

// A layer point p lands at position + centre + 1.5 * (p - centre). For x = 0 that is 30 + 480 -
// 720 = -210.
TEST_F(NodeTest, WorldAndNodeSpaceConvertBothWays) {
    Layer* layer = Layer::create();
    layer->setPosition(30, 40);
    layer->setScale(1.5f);  // about the layer's centre, its pivot
    Node* child = Node::create();
    child->setPosition(200, 100);
    child->setRotation(30);
    child->setContentSize(Size(50, 50));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    layer->addChild(child);

    // A layer is placed by its lower-left corner and scales about its centre (480, 320).
    const Vec2 layerPoint = layer->convertToWorldSpace(Vec2(480, 320));
    EXPECT_NEAR(layerPoint.x, 510, 1e-3);
    EXPECT_NEAR(layerPoint.y, 360, 1e-3);
    const Vec2 origin = layer->convertToWorldSpace(Vec2(0, 0));
    EXPECT_NEAR(origin.x, 30 + 480 - 480 * 1.5f, 1e-3);

    const Vec2 local(12, 34);
    // The round trip passes through the child's rotation and the layer's scale, so both must be
    // inverted in the right order to get the point back.
    const Vec2 back = child->convertToNodeSpace(child->convertToWorldSpace(local));
    EXPECT_NEAR(back.x, local.x, 1e-3);
    EXPECT_NEAR(back.y, local.y, 1e-3);
    // The anchor of a child sits at its position in the parent.
    const Vec2 anchorInWorld = child->convertToWorldSpace(Vec2(25, 25));
    // (25, 25) is the middle of the 50 by 50 child, hence its anchor. Both sides should come to
    // (90, 30) in the world.
    const Vec2 expected = layer->convertToWorldSpace(Vec2(200, 100));
    EXPECT_NEAR(anchorInWorld.x, expected.x, 1e-3);
    EXPECT_NEAR(anchorInWorld.y, expected.y, 1e-3);
}

TEST_F(NodeTest, ActionsRunOnlyOnStageAndStopWhenTheNodeIsRemoved) {
    Scene* scene = runScene(Scene::create());
    Node* offStage = Node::create();
    // No parent holds this node while frames pass, so the test keeps its own reference until the
    // release at the end.
    offStage->retain();
    offStage->runAction(MoveBy::create(1, Vec2(60, 0)));
    Node* onStage = Node::create();
    scene->addChild(onStage);
    onStage->runAction(MoveBy::create(1, Vec2(60, 0)));

    harness->advance(0.5);
    EXPECT_EQ(offStage->positionX(), 0) << "an action of a node off the stage waits";
    // Half of the 60 units after half a second. The tolerance of 1.5 units equals 0.025 s of
    // movement.
    EXPECT_NEAR(onStage->positionX(), 30, 1.5);

    // Taken before the removal, which ends the scene's hold on the node, because the node is still
    // read afterwards.
    onStage->retain();
    onStage->removeFromParent();  // with cleanup
    EXPECT_EQ(onStage->numberOfRunningActions(), 0u);
    const float stoppedAt = onStage->positionX();
    harness->advance(0.5);
    EXPECT_EQ(onStage->positionX(), stoppedAt);

    scene->addChild(offStage);
    // Longer than the whole one-second move, so it completes even though none of the time spent
    // off the stage counted.
    harness->advance(1.1);
    EXPECT_NEAR(offStage->positionX(), 60, 1e-3) << "it runs once the node enters";
    offStage->release();
    onStage->release();
}

TEST_F(NodeTest, RepeatingCallbackFiresFirstOneIntervalAfterEnteringTheStage) {
    Scene* scene = runScene(Scene::create());
    RefPtr<Node> node = Node::create();  // kept alive while off the stage
    std::vector<double> fired;
    node->schedule([&](float) { fired.push_back(Stage::instance()->time()); }, 1.0f, "tick");
    harness->advance(2.0);  // not on the stage yet: nothing counts
    EXPECT_THAT(fired, ::testing::IsEmpty());

    // Entering between frames: the next frame is the first one that counts,
    // and a frame's time is that of its start.
    scene->addChild(node.get());
    const double entered = Stage::instance()->time() - Harness::kFrameSeconds;
    harness->advance(3.05);
    // An assertion that ends the test, since the lines below index three entries. The extra 0.05 s
    // leaves room for the third call at 3 s, well short of a fourth.
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_NEAR(fired[0] - entered, 1.0, 1e-6);
    EXPECT_NEAR(fired[1] - fired[0], 1.0, 1e-6);
    EXPECT_NEAR(fired[2] - fired[1], 1.0, 1e-6);
}

// The first sequence to reach its callback, after 0.05 s, empties the scene while actions are
// being run, taking away its own node and the two siblings whose sequences are due at the same
// time.
TEST_F(NodeTest, RemovingNodesInsideTheirOwnCallbacksIsSafe) {
    Scene* scene = runScene(Scene::create());
    int calls = 0;
    for (int i = 0; i < 3; ++i) {
        Node* node = Node::create();
        scene->addChild(node);
        // Due at 0.1 s, later than the sequence's 0.05 s, so the node and its timer are gone
        // before it could count.
        node->scheduleOnce([node, &calls](float) { ++calls, node->removeFromParent(); }, 0.1f,
                           "bye");
        node->runAction(Sequence::create(
            {DelayTime::create(0.05f), CallFunc::create([scene] { scene->removeAllChildren(); })}));
    }
    // Runs well past both delays, so a timer that outlived its node would show up in calls.
    harness->advance(0.5);
    EXPECT_EQ(scene->childCount(), 0u);
    EXPECT_EQ(calls, 0) << "the timers went with their nodes";
}

}  // namespace
}  // namespace engine
