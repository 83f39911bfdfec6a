/*
 * Checks that sprites drawn frame after frame never show outdated geometry, colour or order,
 * judged by the batches a capturing device receives. The parameterised test draws one scene graph
 * through a long-lived queue, changes it and draws it again, then compares the text of its batches
 * with that of a second graph changed before its first draw. Both graphs share two textures and
 * one device, whose batch list is emptied for each frame. The last three tests cover what one
 * change cannot express: a transform read before the first visit, changes made while hidden, and
 * one sprite visited twice before a flush.
 */
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture.h"
#include "tests/support/CapturingDevice.h"
#include "tests/support/CaseName.h"
#include "tests/support/StageFixture.h"

namespace engine {
namespace {

using testsupport::CapturingDevice;
using testsupport::FakeTexture;

std::string describe(const std::vector<CapturingDevice::Batch>& batches) {
    return CapturingDevice::describe(batches);
}

// From design units to pixels of a 960 x 640 target, y down, as the view maps them.
const Affine kToPixels{1, 0, 0, -1, 0, 640};

// A small graph: root > grand > parent > {sprite, other}, and an empty node
// elsewhere under the root that a sprite can move to; two textures to draw from.
struct Graph {
    Texture* sheet = nullptr;
    Texture* second = nullptr;
    // Only the root is held by a counted pointer. The plain node pointers below rely on the tree
    // to keep them alive, so a case that takes a node out and still needs it must hold it itself.
    RefPtr<Node> root;
    Node* grand = nullptr;
    Node* parent = nullptr;
    Node* elsewhere = nullptr;
    Sprite* sprite = nullptr;
    Sprite* other = nullptr;
};

class SpriteTest : public testsupport::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        sheet = Texture::create(std::make_unique<FakeTexture>(64, 32), "sheet");
        second = Texture::create(std::make_unique<FakeTexture>(16, 16), "second");
    }

    // Gives a new tree with the same values and the same two textures at each call, which makes
    // the output of two graphs comparable. Parents carry their own position, scale or rotation, so
    // a transform left out along the way moves the quads.
    Graph build() const {
        Graph g;
        g.sheet = sheet;
        g.second = second;
        g.root = Node::create();
        g.grand = Node::create();
        g.grand->setPosition(100, 80);
        g.parent = Node::create();
        g.parent->setPosition(40, 30);
        g.parent->setScale(1.5f);
        g.elsewhere = Node::create();
        g.elsewhere->setPosition(300, 200);
        g.elsewhere->setRotation(30);
        g.sprite = Sprite::createWithSpriteFrame(
            SpriteFrame::create(sheet, Rect(0, 0, 20, 10), false, Vec2(), Size(20, 10)));
        g.sprite->setPosition(10, 20);
        g.sprite->setRotation(15);
        g.other = Sprite::createWithTexture(second);
        g.other->setPosition(-30, 5);
        g.root->addChild(g.grand);
        g.root->addChild(g.elsewhere);
        g.grand->addChild(g.parent);
        // The sprite is added before the other one and both keep the default z order, so it is
        // drawn first. The two z order cases reverse this.
        g.parent->addChild(g.sprite);
        g.parent->addChild(g.other);
        return g;
    }

    // One frame of `root` through `queue`: what the device was sent.
    std::vector<CapturingDevice::Batch> drawFrame(RenderQueue& queue, Node* root) {
        // Emptied first, so that the list returned holds the batches of this frame alone.
        device.batches.clear();
        queue.beginFrame();
        root->visit(queue, kToPixels);
        // Sends on what the visit left queued; the batches are complete only after this. They are
        // returned as a copy because the next frame empties the list.
        queue.flush();
        return device.batches;
    }

    CapturingDevice device;
    Texture* sheet = nullptr;
    Texture* second = nullptr;
};

struct ChangeCase {
    const char* name;
    // Runs on the graph already drawn and on the reference graph, so it may use only what the
    // graph passed in offers, such as its textures.
    std::function<void(Graph&)> change;
    // What both graphs get before their first frame, if anything.
    std::function<void(Graph&)> setup = {};
};

class SpriteChangeTest : public SpriteTest, public ::testing::WithParamInterface<ChangeCase> {};

// A graph drawn once and then changed draws what a graph built with the
// change in place draws: nothing kept from the frame before is stale.
TEST_P(SpriteChangeTest, DrawsAfterTheChangeWhatAFreshGraphDraws) {
    const ChangeCase& c = GetParam();
    RenderQueue kept(device);
    Graph drawn = build();
    if (c.setup)
        c.setup(drawn);
    const auto before = drawFrame(kept, drawn.root.get());
    drawFrame(kept, drawn.root.get());  // a frame that stands still in between
    c.change(drawn);
    const auto after = drawFrame(kept, drawn.root.get());

    // A queue of its own, so nothing the first queue remembers can reach the expected result.
    RenderQueue fresh(device);
    Graph reference = build();
    if (c.setup)
        c.setup(reference);
    // The same setup and change as above, but before this graph has been drawn at all.
    c.change(reference);
    const auto expected = drawFrame(fresh, reference.root.get());

    EXPECT_EQ(describe(after), describe(expected)) << c.name;
    // The change shows (or the case tests nothing).
    EXPECT_NE(describe(after), describe(before)) << c.name;
    // And the frame after the change, standing still again, draws the same.
    EXPECT_EQ(describe(drawFrame(kept, drawn.root.get())), describe(expected)) << c.name;
}

SpriteFrame* frameOf(Texture* texture, Rect rect, bool rotated = false) {
    return SpriteFrame::create(texture, rect, rotated, Vec2(), rect.size);
}

void moveSpriteElsewhere(Graph& g) {
    // The parent may hold the last reference, so this one keeps the sprite alive between leaving
    // the old parent and joining the new one.
    RefPtr<Sprite> keep(g.sprite);
    g.sprite->removeFromParent();
    g.elsewhere->addChild(g.sprite);
}

// Each change has to alter the drawn output, or the comparison with the first frame fails. A new
// value must therefore differ from the one in build(), as x = 11 does from 10.
const ChangeCase kChanges[] = {
    {"position", [](Graph& g) { g.sprite->setPosition(12, 21); }},
    {"position x", [](Graph& g) { g.sprite->setPositionX(11); }},
    {"position y", [](Graph& g) { g.sprite->setPositionY(19); }},
    {"scale", [](Graph& g) { g.sprite->setScale(2); }},
    {"scale x", [](Graph& g) { g.sprite->setScaleX(-1); }},
    {"scale y", [](Graph& g) { g.sprite->setScaleY(0.5f); }},
    {"rotation", [](Graph& g) { g.sprite->setRotation(-40); }},
    {"anchor point", [](Graph& g) { g.sprite->setAnchorPoint(Vec2(0, 1)); }},
    {"content size", [](Graph& g) { g.sprite->setContentSize(Size(40, 4)); }},
    {"anchor only a pivot", [](Graph& g) { g.sprite->setIgnoreAnchorPointForPosition(true); }},
    {"transform read before it is drawn",
     [](Graph& g) {
         // The two reads after this change may work out and store transforms ahead of the visit.
         // The next frame must still draw the sprite at its new place.
         g.sprite->setPosition(14, 2);
         (void)g.sprite->boundingBox();
         (void)g.parent->convertToWorldSpace(Vec2());
     }},
    {"flipped x", [](Graph& g) { g.sprite->setFlippedX(true); }},
    {"flipped y", [](Graph& g) { g.sprite->setFlippedY(true); }},
    {"frame of the same texture",
     [](Graph& g) { g.sprite->setSpriteFrame(frameOf(g.sheet, Rect(20, 10, 20, 10))); }},
    {"rotated frame",
     [](Graph& g) { g.sprite->setSpriteFrame(frameOf(g.sheet, Rect(20, 0, 10, 20), true)); }},
    {"frame of another texture",
     [](Graph& g) { g.sprite->setSpriteFrame(frameOf(g.second, Rect(0, 0, 16, 16))); }},
    {"colour", [](Graph& g) { g.sprite->setColor(Color3B(255, 0, 10)); }},
    {"opacity", [](Graph& g) { g.sprite->setOpacity(100); }},
    {"opacity of a parent that cascades it",
     [](Graph& g) {
         g.parent->setCascadeOpacityEnabled(true);
         g.parent->setOpacity(128);
     }},
    {"cascading turned on",
     [](Graph& g) {
         // The reverse order of the case before: the opacity is set while it does not cascade, so
         // turning cascading on must by itself fade the children.
         g.parent->setOpacity(128);
         g.parent->setCascadeOpacityEnabled(true);
     }},
    {"cascading turned off", [](Graph& g) { g.parent->setCascadeOpacityEnabled(false); },
     [](Graph& g) {
         // Both graphs start with their sprites faded by the parent, so the change has to bring
         // back the sprites' own opacity.
         g.parent->setCascadeOpacityEnabled(true);
         g.parent->setOpacity(128);
     }},
    {"moved to a parent that cascades its opacity", moveSpriteElsewhere,
     [](Graph& g) {
         // Has no effect on the sprite at first, since it still hangs under the other parent; the
         // fading must come with the move.
         g.elsewhere->setCascadeOpacityEnabled(true);
         g.elsewhere->setOpacity(100);
     }},
    {"moved out of a parent that cascades its opacity", moveSpriteElsewhere,
     [](Graph& g) {
         g.parent->setCascadeOpacityEnabled(true);
         g.parent->setOpacity(100);
     }},
    {"blend mode", [](Graph& g) { g.sprite->setBlendMode(BlendMode::Additive); }},
    {"parent moved", [](Graph& g) { g.parent->setPosition(41, 30); }},
    {"parent scaled", [](Graph& g) { g.parent->setScaleY(1.25f); }},
    {"grandparent turned", [](Graph& g) { g.grand->setRotation(90); }},
    {"hidden", [](Graph& g) { g.sprite->setVisible(false); }},
    {"parent hidden", [](Graph& g) { g.parent->setVisible(false); }},
    {"moved to another parent", moveSpriteElsewhere},
    {"drawn later", [](Graph& g) { g.sprite->setLocalZOrder(1); }},
    {"the other sprite drawn first", [](Graph& g) { g.other->setLocalZOrder(-1); }},
    {"the sprite removed", [](Graph& g) { g.parent->removeChild(g.sprite); }},
    {"a colour layer drawn first",
     [](Graph& g) { g.parent->addChild(ColorLayer::create(Color4B(10, 20, 30, 255), 5, 5), -1); }},
    {"a child added under the sprite",
     [](Graph& g) {
         Sprite* child = Sprite::createWithTexture(g.second);
         child->setPosition(3, 4);
         g.sprite->addChild(child);
     }},
};

// The case names contain spaces, which gtest does not accept in a test name, so a name generator
// is passed along.
INSTANTIATE_TEST_SUITE_P(Setters, SpriteChangeTest, ::testing::ValuesIn(kChanges),
                         testsupport::CaseName());

TEST_F(SpriteTest, ANodeWhoseTransformWasReadBeforeItsFirstVisitIsDrawnWhereItStands) {
    Sprite* sprite = Sprite::createWithTexture(second);
    sprite->setPosition(100, 50);
    (void)sprite->nodeToParentTransform();
    RenderQueue queue(device);
    sprite->visit(queue, Affine::identity());
    queue.flush();
    ASSERT_EQ(device.batches.size(), 1u);
    const std::vector<Vertex>& v = device.batches[0].vertices;
    ASSERT_EQ(v.size(), 4u);
    // The 16 x 16 texture is centred on (100, 50), so the quad runs from 100 - 8 = 92 to 108
    // across and from 50 - 8 = 42 to 58 up. Vertices 0 and 3 are opposite corners.
    EXPECT_EQ(v[0].x, 92);
    EXPECT_EQ(v[0].y, 42);
    EXPECT_EQ(v[3].x, 108);
    EXPECT_EQ(v[3].y, 58);
}

TEST_F(SpriteTest, ASpriteShownAgainIsDrawnUnderWhatChangedWhileItWasHidden) {
    RenderQueue kept(device);
    Graph drawn = build();
    drawFrame(kept, drawn.root.get());
    drawn.sprite->setVisible(false);
    drawFrame(kept, drawn.root.get());
    drawn.parent->setPosition(0, 0);
    drawn.sprite->setColor(Color3B(0, 0, 255));
    // The parent is visited with its new position while the sprite is skipped. The sprite must
    // still notice both changes when it is shown again.
    drawFrame(kept, drawn.root.get());
    drawn.sprite->setVisible(true);
    const auto after = drawFrame(kept, drawn.root.get());

    RenderQueue fresh(device);
    Graph reference = build();
    reference.parent->setPosition(0, 0);
    reference.sprite->setColor(Color3B(0, 0, 255));
    EXPECT_EQ(describe(after), describe(drawFrame(fresh, reference.root.get())));
}

TEST_F(SpriteTest, OneSpriteDrawnUnderTwoTransformsInAFrameIsDrawnUnderEach) {
    Sprite* sprite = Sprite::createWithTexture(second);
    RenderQueue queue(device);
    // The second round repeats the visits with a sprite that has been drawn before, so anything it
    // kept from the last visit must not leak into the next.
    for (int frame = 0; frame < 2; ++frame) {
        device.batches.clear();
        // Both visits are queued before the flush, so each must leave its own vertices; sharing
        // one set would draw both quads in the same place.
        sprite->visit(queue, Affine::translation(10, 0));
        sprite->visit(queue, Affine::translation(0, 20));
        queue.flush();
        ASSERT_EQ(device.batches.size(), 1u);
        const std::vector<Vertex>& v = device.batches[0].vertices;
        ASSERT_EQ(v.size(), 8u);
        // Each visit adds four vertices, so the second quad starts at index 4. The sprite stands
        // at the origin with half a side of 8: the first quad starts at x = 10 - 8 = 2, the second
        // at y = 20 - 8 = 12.
        EXPECT_EQ(v[0].x, 10 - 8) << "frame " << frame;
        EXPECT_EQ(v[0].y, -8) << "frame " << frame;
        EXPECT_EQ(v[4].x, -8) << "frame " << frame;
        EXPECT_EQ(v[4].y, 20 - 8) << "frame " << frame;
    }
}

}  // namespace
}  // namespace engine
