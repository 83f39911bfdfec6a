// A level whose files are damaged is never won by a player who found nothing:
// the player chooses it through the level selection, the difficulty and the
// mode screens, as ever, on a damaged copy of the kitchen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "AppDelegate.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/Stage.h"
#include "GameManager.h"
#include "GameScene.h"
#include "LevelSelectionScene.h"
#include "tests/engine/io/IoTestSupport.h"
#include "tests/scenarios/MenuPoints.h"
#include "tests/support/CaseName.h"
#include "tests/support/LogSearch.h"
#include "tests/support/PlayFixture.h"
#include "tests/support/PlistStart.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec2;

using menupoints::kFirstChoice;   // easy, then picture
using menupoints::kTopLeftLevel;  // page 1, the first level
using testsupport::kPlistStart;
const char* const kCopy = "levels/damaged";

// The game with a folder of its own before the project's resources on the
// search path, and the first level of category 0 read from a copy of the
// kitchen's layout and find sheet in it.
class DamagedLevelTest : public testsupport::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        ASSERT_FALSE(folder.path().empty());
        overlay = folder.path();
        fs::create_directories(overlay / kCopy);
        const fs::path kitchen = fs::path(resourceFolder()) / "levels/kitchen";
        fs::copy_file(kitchen / "layout.plist", overlay / kCopy / "layout.plist");
        fs::copy_file(kitchen / "find.plist", overlay / kCopy / "find.plist");
        engine::FileUtils::instance().setSearchPaths(
            {overlay.string(), AppDelegate::kResourceSearchPath});
    }

    // Points the first level at the copy and plays it from the level selection, on easy in
    // picture mode, for `seconds` after the mode is chosen.
    void chooseTheCopyAndPlay(double seconds) {
        GameManager* gm = GameManager::instance();
        gm->LoadCategoryListFromFile();
        ASSERT_FALSE(gm->categories.empty());
        gm->SetSelectedCategory(0);
        Level& level = gm->categories[0].levels[0];
        level.coordinatesFile = std::string(kCopy) + "/layout.plist";
        level.findItemsFile = std::string(kCopy) + "/find.plist";
        engine::Stage::instance()->replaceScene(LevelSelectionScene::createScene());
        harness->advance(0.5);
        harness->tap(kTopLeftLevel);
        harness->advance(0.8);
        harness->tap(kFirstChoice);  // easy
        harness->advance(1.2);
        harness->tap(kFirstChoice);  // picture
        harness->advance(seconds);
    }

    ::testing::AssertionResult logged(const std::string& part) const {
        return testsupport::LogSearch::holding(harness->events(), part);
    }
    bool everShown(const std::string& sceneName) const {
        return countEvents("scene", "name", sceneName) > 0;
    }

    engine::test::TempFolder folder;
    fs::path overlay;
};

// A damage done to the copy, and what the player gets.
struct Damage {
    const char* name;
    std::function<void(const fs::path& copy)> damage;
    bool played;      // played with every picture of the find sheet at random, or refused
    const char* log;  // part of the log line that says what was wrong
};

void PrintTo(const Damage& c, std::ostream* out) {
    *out << c.name;
}

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class DamagedLevelPlayTest : public DamagedLevelTest,
                             public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedLevelPlayTest, NeverGivesAWinWithNothingFound) {
    const Damage& c = GetParam();
    c.damage(overlay / kCopy);
    chooseTheCopyAndPlay(1.5);
    GameManager* gm = GameManager::instance();
    if (c.played) {
        EXPECT_EQ(runningSceneName(), "GameScene");
        EXPECT_EQ(gm->TotalItemsRemaining(), 16) << "the find sheet's 16 pictures, all to find";
        EXPECT_TRUE(logged("the items are placed at random"));
    } else {
        EXPECT_EQ(runningSceneName(), "LevelSelectionScene") << "back on the level choice";
        auto* notice = dynamic_cast<engine::Label*>(
            runningScene()->childByName(LevelSelectionScene::kNoticeName));
        ASSERT_NE(notice, nullptr) << "the player is told";
        EXPECT_EQ(notice->string(), GameScene::kRefusedText);
        screenshot("damaged-level-refused");
    }
    EXPECT_TRUE(logged(c.log)) << "the log says \"" << c.log << "\"";
    harness->advance(2.0);  // past the first checks of the play's end
    EXPECT_FALSE(everShown("LevelEndScene")) << "no level end without a find";
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedLevelPlayTest,
    ::testing::Values(
        Damage{"TruncatedLayout",
               [](const fs::path& copy) {
                   const std::string text = engine::test::readWholeFile(copy / "layout.plist");
                   writeText(copy / "layout.plist", text.substr(0, text.size() / 3));
               },
               true, "The layout cannot be read (levels/damaged/layout.plist:"},
        Damage{"EmptyLayout", [](const fs::path& copy) { writeText(copy / "layout.plist", ""); },
               true, "The layout cannot be read (levels/damaged/layout.plist"},
        Damage{"LayoutWithAnArrayAtTheTop",
               [](const fs::path& copy) {
                   writeText(copy / "layout.plist",
                             std::string(kPlistStart) + "<array/>\n</plist>\n");
               },
               true, "levels/damaged/layout.plist: expected a dictionary at the top"},
        Damage{"LayoutWithoutObjects",
               [](const fs::path& copy) {
                   writeText(copy / "layout.plist",
                             std::string(kPlistStart) + "<dict/>\n</plist>\n");
               },
               true, "levels/damaged/layout.plist: missing the key \"objects\""},
        Damage{"MissingFindSheet", [](const fs::path& copy) { fs::remove(copy / "find.plist"); },
               false, "has nothing to find"},
        Damage{"MissingFindSheetAndLayout",
               [](const fs::path& copy) {
                   fs::remove(copy / "find.plist");
                   fs::remove(copy / "layout.plist");
               },
               false, "has nothing to find"}),
    testsupport::CaseName());

TEST_F(DamagedLevelTest, ALevelOfMoreItemsThanCanBeFoundDrawsTheFirst200AndCanBeWon) {
    // 250 small pictures of the kitchen's sheet, and a layout placing each once.
    std::string frames, objects;
    for (int i = 0; i < 250; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "F-Item %03d", i);
        frames += std::string("<key>") + key +
                  "</key><dict><key>frame</key><string>{{0,0},{16,16}}</string><key>offset</key>"
                  "<string>{0,0}</string><key>rotated</key><false/><key>sourceColorRect</key>"
                  "<string>{{0,0},{16,16}}</string><key>sourceSize</key><string>{16,16}</string>"
                  "</dict>\n";
        objects +=
            std::string("<key>") + key + "</key><dict><key>ItemName</key><string>" + key +
            "</string><key>X</key><integer>" + std::to_string(30 + (i % 20) * 45) +
            "</integer><key>Y</key><integer>" + std::to_string(140 + (i / 20) * 38) +
            "</integer><key>Scale</key><real>1</real><key>Angle</key><real>0</real></dict>\n";
    }
    writeText(overlay / kCopy / "find.plist",
              std::string(kPlistStart) + "<dict><key>frames</key><dict>\n" + frames +
                  "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                  "<key>textureFileName</key><string>levels/kitchen/find.png</string>"
                  "</dict></dict>\n</plist>\n");
    writeText(overlay / kCopy / "layout.plist", std::string(kPlistStart) +
                                                    "<dict><key>objects</key><dict>\n" + objects +
                                                    "</dict></dict>\n</plist>\n");
    chooseTheCopyAndPlay(4.0);
    ASSERT_EQ(runningSceneName(), "GameScene");
    GameManager* gm = GameManager::instance();
    EXPECT_EQ(gm->selectedLevel.itemList.size(), GameManager::kMaxItems);
    EXPECT_TRUE(logged("levels/damaged/layout.plist: 50 items past the first 200 are left out"));
    const int total = gm->TotalItemsRemaining();
    ASSERT_EQ(total, 200) << "easy asks for every item drawn";
    for (int i = 0; i < total && gm->TotalItemsRemaining() > 0; ++i)
        run("find 0");
    EXPECT_EQ(gm->TotalItemsRemaining(), 0) << "every item drawn can be found";
    harness->advance(2.5);
    EXPECT_TRUE(everShown("LevelEndScene"));
    EXPECT_FALSE(gm->timeUp);
}

}  // namespace
