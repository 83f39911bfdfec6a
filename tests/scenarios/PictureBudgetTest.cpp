// Pictures within the side limit that would still take gigabytes decoded: a modder's copy of
// the resources with every level icon, or a level's pictures, made as large as a side may be
// (valid pictures, under 1 MB on disk). The player walks the menus by taps as ever; the pictures
// past the budget are refused with a log line and shown as placeholders, the pictures held
// stay within the budget, and the level plays and an item of it is found.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/render/PictureBudget.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/Stage.h"
#include "GameManager.h"
#include "LevelIconLayer.h"
#include "tests/engine/io/IoTestSupport.h"
#include "tests/scenarios/MenuPoints.h"
#include "tests/support/BlankPng.h"
#include "tests/support/ResourceCopyFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::PictureBudget;
using engine::Vec2;

using menupoints::kPlay;
const Vec2 kKitchen(198, 430);   // the level selection's first place
using menupoints::kFirstChoice;  // easy, then picture
const int kLevelsShown = 9;      // the first category's levels, all on the level selection

// The real game booted on a copy of the shipped resources, some of whose pictures a case
// replaces.
class PictureBudgetTest : public testsupport::ResourceCopyFixture {
protected:
    // Replaces a picture of the copy with a blank square one (the link to the shipped file
    // goes first: the shipped picture stays as it is). The pictures of one size are links to
    // one file.
    void replace(const std::string& name, uint32_t side) {
        const fs::path blank = folder / ("blank-" + std::to_string(side) + ".png");
        if (!fs::exists(blank)) {
            ASSERT_TRUE(testsupport::writeBlankPng(blank.string(), side, side));
        }
        fs::remove(fs::path(root) / name);
        fs::create_hard_link(blank, fs::path(root) / name);
    }
    // Every level's icon, in every category.
    void replaceEveryIcon(uint32_t side) {
        for (const auto& level : fs::directory_iterator(fs::path(root) / "levels"))
            replace("levels/" + level.path().filename().string() + "/icon.png", side);
    }
    // The kitchen's background and its list sheet's picture (without the find sheet's, the
    // level would have nothing to find).
    void replaceTheKitchensPictures(uint32_t side) {
        const fs::path catalogue = fs::path(root) / "LevelListFile.plist";
        std::string text = engine::test::readWholeFile(catalogue.string());
        const std::string from = "levels/kitchen/background.jpg";
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, from.size(), "levels/kitchen/background.png");
        fs::remove(catalogue);
        std::ofstream(catalogue, std::ios::binary) << text;
        replace("levels/kitchen/background.png", side);
        replace("levels/kitchen/list.png", side);
    }

    // From the main menu to the level selection, by the play button.
    void openTheLevelSelection() {
        harness->advance(1.8);  // the splash hands over to the main menu
        ASSERT_EQ(runningSceneName(), "MainMenuScene");
        harness->tap(kPlay);
        harness->advance(1.2);
        ASSERT_EQ(runningSceneName(), "LevelSelectionScene");
        expectHeldWithinTheBudget("on the level selection");
    }
    // From the level selection to a play of the kitchen on easy in picture mode, in which an
    // item is found.
    void playTheKitchenAndFind() {
        harness->tap(kKitchen);
        harness->advance(0.8);
        ASSERT_EQ(runningSceneName(), "ChooseDifficulty");
        expectHeldWithinTheBudget("on the difficulty screen");
        harness->tap(kFirstChoice);
        harness->advance(1.2);
        ASSERT_EQ(runningSceneName(), "ModeSelection");
        harness->tap(kFirstChoice);
        harness->advance(1.5);
        ASSERT_EQ(runningSceneName(), "GameScene");
        expectHeldWithinTheBudget("in the play");
        GameManager* gm = GameManager::instance();
        const int before = gm->TotalItemsRemaining();
        ASSERT_GT(before, 0);
        run("find 0");
        run("wait 1.0");
        EXPECT_EQ(gm->TotalItemsRemaining(), before - 1) << "an item is found";
        EXPECT_EQ(runningSceneName(), "GameScene") << "the level still plays";
    }

    void expectHeldWithinTheBudget(const char* where) const {
        const engine::TextureCache& cache = engine::Stage::instance()->textureCache();
        EXPECT_LE(cache.heldBytes(), PictureBudget::kMaxHeldBytes)
            << "the pictures held " << where << " take no more than the budget";
    }

    // The icons of the level selection that show their own picture, and those that show the
    // placeholder (lock marks aside).
    struct Icons {
        int real = 0;
        int placeholders = 0;
    };
    Icons icons() const {
        Icons found;
        std::function<void(engine::Node*)> visit = [&](engine::Node* node) {
            if (dynamic_cast<LevelIconLayer*>(node)) {
                for (engine::Node* child : node->children()) {
                    if (child->tag() == LevelIconLayer::kLockMarkTag)
                        continue;  // not the level's picture
                    if (auto* picture = dynamic_cast<engine::Sprite*>(child))
                        ++(picture->isPlaceholder() ? found.placeholders : found.real);
                }
                return;
            }
            for (engine::Node* child : node->children())
                visit(child);
        };
        visit(runningScene());
        return found;
    }

    // The log lines that hold `part`.
    std::vector<std::string> logLines(const std::string& part) const {
        std::vector<std::string> lines;
        for (const auto& e : harness->events().eventsOfKind("log")) {
            if (e.text("text").find(part) != std::string::npos)
                lines.push_back(e.text("text"));
        }
        return lines;
    }
};

const char* const kPastOnePicture =
    "\": the picture is 8192 x 8192 pixels (256.0 MiB decoded), past the budget of 16777216 "
    "pixels (64.0 MiB) a picture";
const char* const kPastAllHeld = " of pictures held it would pass the budget of 256.0 MiB";

TEST_F(PictureBudgetTest, IconsPastThePixelsOfOnePictureShowAsPlaceholders) {
    replaceEveryIcon(8192);
    openTheLevelSelection();
    screenshot("picture-budget-icons-refused");
    const Icons shown = icons();
    EXPECT_EQ(shown.placeholders, kLevelsShown);
    EXPECT_EQ(shown.real, 0);
    EXPECT_EQ(logLines(kPastOnePicture).size(), static_cast<size_t>(kLevelsShown));
    EXPECT_EQ(
        logLines("Cannot load picture \"levels/kitchen/icon.png" + std::string(kPastOnePicture))
            .size(),
        1u)
        << "the line names the file";
    playTheKitchenAndFind();
}

TEST_F(PictureBudgetTest, IconsEachWithinTheBudgetStopWhenAllHeldWouldPassIt) {
    replaceEveryIcon(4096);  // 64 MiB each, as much as one picture may take
    openTheLevelSelection();
    screenshot("picture-budget-icons-filling");
    const Icons shown = icons();
    EXPECT_GT(shown.real, 0) << "the icons that fit are drawn";
    EXPECT_GT(shown.placeholders, 0) << "the icons past the budget are not";
    EXPECT_EQ(shown.real + shown.placeholders, kLevelsShown);
    EXPECT_EQ(logLines(kPastAllHeld).size(), static_cast<size_t>(shown.placeholders))
        << "each icon refused says why";
    EXPECT_TRUE(logLines(kPastOnePicture).empty());
    playTheKitchenAndFind();
}

TEST_F(PictureBudgetTest, ALevelWhosePicturesArePastTheBudgetPlaysWithPlaceholders) {
    replaceTheKitchensPictures(8192);
    openTheLevelSelection();
    playTheKitchenAndFind();
    screenshot("picture-budget-level");
    for (const char* picture : {"background.png", "list.png"}) {
        EXPECT_FALSE(logLines("Cannot load picture \"levels/kitchen/" + std::string(picture) +
                              kPastOnePicture)
                         .empty())
            << picture << " is refused by name";
    }
}

}  // namespace
