/*
 * Checks the game's data records: how the name of a list picture is derived from a frame name, how
 * an Item is made from a cached sprite frame, and what copying a Level or a Category does. The
 * Item tests run on the stage fixture because they go through its sprite frame cache. The record
 * test needs no engine, since it only stores and compares pointers. Copied levels are independent
 * of each other, yet their lists name the same items.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Category.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/Stage.h"
#include "Item.h"
#include "Level.h"
#include "tests/support/CaseName.h"
#include "tests/support/StageFixture.h"

namespace {

struct ListNameCase {
    const char* name;
    const char* frameName;
    const char* listFrameName;
};

class ListFrameNameTest : public ::testing::TestWithParam<ListNameCase> {};

TEST_P(ListFrameNameTest, IsOPrefixAndTheFrameNameWithoutItsFirstTwoCharacters) {
    EXPECT_EQ(Item::listFrameNameFor(GetParam().frameName), GetParam().listFrameName);
}

// The first two characters are dropped whatever they are, so "abc" gives "O-c". A name of two
// characters or fewer leaves nothing to append, and the result is the bare prefix.
INSTANTIATE_TEST_SUITE_P(Cases, ListFrameNameTest,
                         ::testing::Values(ListNameCase{"AFrameName", "F-Teapot", "O-Teapot"},
                                           ListNameCase{"OnlyThePrefix", "F-", "O-"},
                                           ListNameCase{"OneCharacter", "F", "O-"},
                                           ListNameCase{"Empty", "", "O-"},
                                           ListNameCase{"NoPrefix", "abc", "O-c"}),
                         testsupport::CaseName());

class ItemTest : public testsupport::StageFixture {};

TEST_F(ItemTest, IsMadeFromACachedFrameAndKeepsItsFields) {
    auto* stage = engine::Stage::instance();
    engine::Texture* texture = stage->textureCache().placeholder();
    // The frame has to be in the cache before the item is created, since the item finds it by
    // name. The placeholder texture is enough here: the item's size comes from the 32 x 16
    // rectangle.
    stage->spriteFrameCache().addSpriteFrame(
        engine::SpriteFrame::create(texture, engine::Rect(0, 0, 32, 16)), "F-Kettle");
    Item* item = Item::create("Kettle", "F-Kettle", 0.8f, 0.5f, "O-Kettle");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->itemName, "Kettle");
    EXPECT_EQ(item->frameName, "F-Kettle");
    EXPECT_EQ(item->listFrameName, "O-Kettle");
    EXPECT_FLOAT_EQ(item->itemScale, 0.8f);
    EXPECT_FLOAT_EQ(item->itemAngle, 0.5f);
    EXPECT_EQ(item->contentSize(), engine::Size(32, 16));
    EXPECT_EQ(item->scale(), 1) << "the factory leaves scale and rotation to the caller";
    EXPECT_EQ(item->rotation(), 0);
}

TEST_F(ItemTest, IsNullWhenTheFrameIsMissing) {
    // No frame of this name was added, and the factory answers with null instead of an item
    // without a picture.
    EXPECT_EQ(Item::create("Ghost", "F-Ghost", 1, 0, "O-Ghost"), nullptr);
}

TEST(LevelTest, StartsEmptyAndCopiesNameTheSameItems) {
    Level level;
    EXPECT_THAT(level.itemList, ::testing::IsEmpty());
    EXPECT_EQ(level.levelIndex, 0);
    EXPECT_FALSE(level.locked);
    EXPECT_EQ(level.progress, 0);

    // Stand-ins: the records only hold the pointers, never touch the items.
    Item* a = reinterpret_cast<Item*>(0x10);
    // The three addresses differ so that the comparisons can tell the entries apart.
    Item* b = reinterpret_cast<Item*>(0x20);
    Item* c = reinterpret_cast<Item*>(0x30);
    level.levelName = "Kitchen";
    level.itemList = {a, b, c};
    level.findList = {a, b};
    level.waitingItems = {c};
    // As after a find: the waiting item moved up.
    level.findList = {b, c};
    // Now a is found and gone from findList, b and c are on show and nothing waits, while itemList
    // still names all three.
    level.waitingItems.clear();

    // Copied after the change, so the copy must show the lists as they are now and not as they
    // were first filled.
    const Level copy = level;
    EXPECT_EQ(copy.levelName, "Kitchen");
    EXPECT_EQ(copy.findList, (std::vector<Item*>{b, c}));
    EXPECT_THAT(copy.waitingItems, ::testing::IsEmpty());
    EXPECT_EQ(copy.itemList, level.itemList);

    Category category;
    category.levels = {level, copy};
    Category other = category;
    // The rename goes through the copied category. The original keeps "Kitchen" because each
    // category holds its levels by value.
    other.levels[0].levelName = "Garden";
    EXPECT_EQ(category.levels[0].levelName, "Kitchen") << "categories carry full copies of levels";
}

}  // namespace
