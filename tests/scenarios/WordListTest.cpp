/*
 * Starts a play and checks how chosen names come out on its three word labels. A test hands names
 * to showNames, which writes them into the find list and posts a notification; the labels are then
 * read back for text, scale and covered area. Areas are compared in world coordinates, so each
 * label's own scale counts. One test runs a table of names with expected outcomes, the other the
 * names found in the level layouts. Both need the play that SetUp starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Utf8.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelFit.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"
#include "GameManager.h"
#include "HudLayer.h"
#include "Item.h"
#include "tests/support/CaseName.h"
#include "tests/support/PlayFixture.h"

namespace {

// How a name is expected to show on a word label.
enum class Shown { Whole, Smaller, Cut };

// The title labels failures and becomes part of the test's name, so it must be distinct; the name
// is the text put on the labels.
struct NameCase {
    const char* title;
    std::string name;
    Shown shown;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NameCase; without it a failing row would print as raw bytes.
void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.title;
}

// The word list of a play in word mode, with names of our choosing: every item of the find
// list gets the same name, so each label holds it, next to the others and the plate.
class WordListTest : public testsupport::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        startPlay(0, 0, 1);
        // A fatal failure here skips the test body. showNames indexes its names by find list
        // position, and the tests pass exactly three.
        ASSERT_EQ(GameManager::instance()->selectedLevel.findList.size(), 3u);
        ASSERT_EQ(hud()->wordLabels.size(), 3u);
    }

    // Names the items of the find list and lets the heads-up layer hear of a find.
    void showNames(const std::vector<std::string>& names) {
        auto& findList = GameManager::instance()->selectedLevel.findList;
        // The tests expect labels without the two-character "F-", so "F-Key" should show as "Key".
        for (size_t k = 0; k < findList.size(); ++k)
            findList[k]->frameName = "F-" + names[k];
        // The tests read the labels as soon as this returns, so they count on the labels being
        // updated by then.
        engine::NotificationCenter::instance().post("ItemFound", playLayer());
    }

    // Where a node's rectangle lies on the screen.
    static engine::Rect onScreen(const engine::Node& node, engine::Rect local) {
        // Converting two opposite corners is enough for a node that is moved and scaled, but not
        // for one that is rotated. At scale 0.5, a 100 x 20 box comes out 50 x 10.
        const engine::Vec2 low = node.convertToWorldSpace(local.origin);
        const engine::Vec2 high =
            node.convertToWorldSpace(engine::Vec2(local.maxX(), local.maxY()));
        return engine::Rect(low, engine::Size(high.x - low.x, high.y - low.y));
    }
    // What a label covers on the screen: its box and every glyph it draws.
    static engine::Rect covered(const engine::Label& label) {
        // Grows the box in the label's own coordinates and converts once at the end. With a box
        // from 0 to 100 and a glyph from -2 to 103, the result starts at -2 and is 105 wide.
        engine::Rect box(engine::Vec2(), label.contentSize());
        for (const auto& glyph : label.glyphQuads()) {
            const float left = std::min(box.minX(), glyph.rect.minX());
            const float bottom = std::min(box.minY(), glyph.rect.minY());
            const float right = std::max(box.maxX(), glyph.rect.maxX());
            const float top = std::max(box.maxY(), glyph.rect.maxY());
            box = engine::Rect(left, bottom, right - left, top - bottom);
        }
        return onScreen(label, box);
    }
    // Searches direct children and takes the first sprite showing the plate's picture. ASSERT
    // macros need a void function, so a missing plate is recorded as a failure and an empty
    // rectangle goes back to the caller.
    engine::Rect plate() const {
        for (engine::Node* child : hud()->children()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && sprite->showsPicture("itemsleft.png")) {
                return onScreen(*sprite, engine::Rect(engine::Vec2(), sprite->contentSize()));
            }
        }
        ADD_FAILURE() << "the heads-up layer shows the items-left plate";
        return engine::Rect();
    }
    // Strict comparisons let boxes touch: 0 to 10 and 10 to 20 do not overlap, since 10 > 10 is
    // false.
    static bool overlap(engine::Rect a, engine::Rect b) {
        return a.maxX() > b.minX() && b.maxX() > a.minX() && a.maxY() > b.minY() &&
               b.maxY() > a.minY();
    }
    static std::string describe(engine::Rect r) {
        return "x " + std::to_string(r.minX()) + " to " + std::to_string(r.maxX());
    }

    // No label covers another label or the plate.
    void expectApart(const std::string& what) {
        const std::vector<engine::Label*>& labels = hud()->wordLabels;
        const engine::Rect plateBox = plate();
        // Each label is measured against the plate and its successor in the list, so three labels
        // give the pairs 0-1 and 1-2. EXPECT keeps going, so one run reports every collision.
        for (size_t j = 0; j < labels.size(); ++j) {
            const engine::Rect box = covered(*labels[j]);
            EXPECT_FALSE(overlap(box, plateBox))
                << what << ": label " << j << " (" << describe(box)
                << ") runs under the items-left plate (" << describe(plateBox) << ")";
            if (j + 1 < labels.size()) {
                const engine::Rect next = covered(*labels[j + 1]);
                EXPECT_FALSE(overlap(box, next))
                    << what << ": label " << j << " (" << describe(box) << ") runs into label "
                    << j + 1 << " (" << describe(next) << ")";
            }
        }
    }
};

class WordFitTest : public WordListTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(WordFitTest, EveryNameFitsItsLabelClearOfTheOthersAndThePlate) {
    const NameCase& c = GetParam();
    showNames({c.name, c.name, c.name});
    expectApart(c.title);
    for (const engine::Label* label : hud()->wordLabels) {
        const std::string& text = label->string();
        const float scale = label->scaleX();
        // Applies to all three outcomes; for Smaller it puts the scale in the range from
        // kMinWordScale up to, but not including, kWordScale.
        EXPECT_GE(scale, HudLayer::kMinWordScale) << "never smaller than readable";
        switch (c.shown) {
            case Shown::Whole:
                EXPECT_EQ(text, c.name) << "a name that fits shows whole";
                EXPECT_FLOAT_EQ(scale, HudLayer::kWordScale) << "at the normal scale";
                break;
            case Shown::Smaller:
                EXPECT_EQ(text, c.name) << "a name a little too wide shows whole";
                EXPECT_LT(scale, HudLayer::kWordScale) << "smaller than normal";
                break;
            case Shown::Cut: {
                const std::string ellipsis = engine::LabelFit::kEllipsis;
                // Stops the test here, because the length subtracted next assumes the ellipsis is
                // there.
                ASSERT_TRUE(text.ends_with(ellipsis))
                    << "\"" << text << "\" ends with " << ellipsis;
                const std::string start = text.substr(0, text.size() - ellipsis.size());
                EXPECT_FALSE(start.empty()) << "some of the name is left";
                EXPECT_TRUE(c.name.starts_with(start)) << "\"" << text << "\" starts the name";
                // The prefix check above compares bytes and would accept half a character. "É" is
                // two bytes in UTF-8, so a cut after the first must show up as a replacement
                // character when decoded.
                EXPECT_EQ(engine::Utf8::toCodepoints(start).find(engine::Utf8::kReplacement),
                          std::u32string::npos)
                    << "\"" << text << "\" is cut between characters";
                EXPECT_FLOAT_EQ(scale, HudLayer::kMinWordScale) << "cut only at the smallest scale";
                break;
            }
        }
    }
}

// The lambda uses the title because CaseName's call operator would read the name field, here the
// label text: "Piñata" would become "Pi__ata", and a name without ASCII letters or digits only
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Names, WordFitTest,
    ::testing::Values(NameCase{"Short", "Key", Shown::Whole}, NameCase{"Empty", "", Shown::Whole},
                      NameCase{"LongestShipped", "Watermelon", Shown::Whole},
                      NameCase{"TwoWordsALittleTooWide", "Rocking Horse", Shown::Smaller},
                      NameCase{"ThreeWords", "Hot Air Balloon", Shown::Smaller},
                      NameCase{"OneVeryLongWord", "Supercalifragilisticexpialidocious", Shown::Cut},
                      NameCase{"ManyWords", "Sheet Music Stand With Three Brass Legs", Shown::Cut},
                      NameCase{"NonAsciiShort", "Piñata", Shown::Whole},
                      NameCase{"NonAsciiALittleTooWide", "Crème Brûlée", Shown::Smaller},
                      NameCase{"NonAsciiCut", "Éléphant Ébène Sculpté À Façonné Ñandú", Shown::Cut},
                      NameCase{"LettersTheFontLacks", "日本語の名前", Shown::Whole}),
    [](const auto& row) { return testsupport::CaseName::identifier(row.param.title); });

// The names the game ships read at the normal scale on every label: none is shrunk or cut.
TEST_F(WordListTest, EveryShippedNameShowsWholeAtTheNormalScale) {
    GameManager* gm = GameManager::instance();
    // A set, so a name used in several levels is tried once.
    std::set<std::string> names;
    for (const Category& category : gm->categories) {
        for (const Level& level : category.levels) {
            auto layout = engine::FileUtils::instance().readPlist(level.coordinatesFile);
            ASSERT_TRUE(layout.ok()) << layout.error;
            for (const auto& [key, entry] : layout.value["objects"].asDictionary()) {
                // Drops the two-character prefix that showNames puts back. A key shorter than two
                // characters would make substr throw.
                names.insert(key.str().substr(2));
            }
        }
    }
    // Without this, finding no names would let the loop below pass without checking anything.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        // The same play serves for every name, as each call overwrites the names of the one
        // before.
        showNames({name, name, name});
        expectApart(name);
        for (const engine::Label* label : hud()->wordLabels) {
            EXPECT_EQ(label->string(), name) << "shown whole";
            EXPECT_FLOAT_EQ(label->scaleX(), HudLayer::kWordScale)
                << "\"" << name << "\" is too wide for a word label at the normal scale";
        }
    }
}

}  // namespace
