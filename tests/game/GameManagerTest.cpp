/*
 * Drives the game manager from catalogue to finished find list and checks its public fields, its
 * log lines and the events recorded for sound, analytics and the host. The manager is one shared
 * object, so the fixture resets it around each test and points the file search at small fixture
 * files. Data flows in a fixed order: the catalogue is loaded, a category and a level are
 * selected, then the level's items are loaded and split into items asked for and items waiting.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "DesktopHost.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/services/HostBridge.h"
#include "engine/Stage.h"
#include "GameManager.h"
#include "Item.h"
#include "LevelData.h"
#include "tests/engine/io/IoTestSupport.h"
#include "tests/support/CaseName.h"
#include "tests/support/LogSearch.h"
#include "tests/support/StageFixture.h"

namespace {

// A headless stage over the small catalogue in tests/fixtures/game, a fresh
// game manager and a desktop host that only notes the pages it would open.
class GameManagerTest : public testsupport::StageFixture {
protected:
    // The base set-up comes first because it provides the stage. The fixture folder then replaces
    // the search paths, and the reset drops whatever an earlier test left in the shared manager.
    void SetUp() override {
        StageFixture::SetUp();
        engine::FileUtils::instance().setSearchPaths({std::string(GLIMMER_FIXTURES_DIR) + "/game"});
        gm = GameManager::instance();
        gm->reset();
        engine::HostBridge::setCurrent(&host);
    }
    // Undoes the set-up in reverse: the bridge must let go of `host` before the fixture, and
    // `host` with it, is destroyed, and the manager is reset before the base fixture is taken
    // down.
    void TearDown() override {
        engine::HostBridge::setCurrent(nullptr);
        gm->reset();
        StageFixture::TearDown();
    }

    std::vector<std::string> logLines() const {
        return testsupport::LogSearch::lines(harness->events());
    }
    ::testing::AssertionResult logged(const std::string& part) const {
        return testsupport::LogSearch::search(logLines(), part, false);
    }
    // Loads level `index` of category 0 with the given divisor, keeping the items alive.
    void loadLevel(int index, float divisor) {
        // The order matters: a category needs the loaded catalogue, a level index is looked up in
        // the selected category, and the divisor must be set before the items are loaded, since it
        // decides how many are asked for.
        gm->LoadCategoryListFromFile();
        gm->SetSelectedCategory(0);
        gm->SetSelectedLevelIndex(index);
        gm->findDivisor = divisor;
        gm->LoadLevelItems();
        // `itemList` holds plain pointers; these references keep the items from dying with the
        // pool at the next frame.
        keep.assign(gm->selectedLevel.itemList.begin(), gm->selectedLevel.itemList.end());
    }
    static std::vector<std::string> names(const std::vector<Item*>& items) {
        std::vector<std::string> result;
        for (const Item* i : items)
            result.push_back(i->itemName);
        return result;
    }

    GameManager* gm = nullptr;
    std::vector<std::string> opened;
    // The callback notes the address in `opened` instead of opening a page.
    DesktopHost host{[this](const std::string& url) { opened.push_back(url); }};
    std::vector<engine::RefPtr<Item>> keep;
};

TEST_F(GameManagerTest, StartsWithTheDocumentedValues) {
    EXPECT_THAT(gm->categories, ::testing::IsEmpty());
    EXPECT_FALSE(gm->timeUp);
    EXPECT_EQ(gm->difficulty, 0);
    EXPECT_EQ(gm->mode, 0);
    EXPECT_FLOAT_EQ(gm->findDivisor, 2.9f);
    EXPECT_EQ(gm->wrongClicks, 0);
    EXPECT_EQ(gm->remainingTime, 60);
    EXPECT_TRUE(gm->soundOn);
    EXPECT_TRUE(gm->musicOn);
    EXPECT_EQ(GameManager::instance(), gm);
}

// Each category counts its levels from 0, and loading the catalogue fills in neither items nor
// progress. The broken category is dropped with a log line while the others stay.
TEST_F(GameManagerTest, TheCatalogueKeepsTheFileOrderAndNumbersTheLevels) {
    gm->LoadCategoryListFromFile();
    ASSERT_EQ(gm->categories.size(), 2u) << "the category without levels is skipped";
    EXPECT_EQ(gm->categories[0].categoryName, "Home");
    EXPECT_EQ(gm->categories[1].categoryName, "Garden");
    const auto& levels = gm->categories[0].levels;
    ASSERT_EQ(levels.size(), 3u);
    const char* expected[] = {"Kitchen", "Attic", "Cellar"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(levels[i].levelName, expected[i]);
        EXPECT_EQ(levels[i].levelIndex, i);
        EXPECT_THAT(levels[i].itemList, ::testing::IsEmpty());
        EXPECT_EQ(levels[i].progress, 0);
    }
    EXPECT_TRUE(levels[1].locked);
    EXPECT_EQ(levels[0].coordinatesFile, "levels/a1/layout.plist");
    EXPECT_TRUE(logged("LevelListFile.plist: category \"broken\": missing the key \"Levels\""));
}

TEST_F(GameManagerTest, TheCatalogueIsReadOnceUntilEmptied) {
    gm->LoadCategoryListFromFile();
    // The edit serves as a mark, since reading the file again would bring "Home" back. It survives
    // the second load because `categories` is not empty, and is gone once the list has been
    // cleared and loaded anew.
    gm->categories[0].categoryName = "changed";
    gm->LoadCategoryListFromFile();
    EXPECT_EQ(gm->categories[0].categoryName, "changed");
    gm->categories.clear();
    gm->LoadCategoryListFromFile();
    EXPECT_EQ(gm->categories[0].categoryName, "Home");
}

TEST_F(GameManagerTest, AMissingCatalogueLeavesItEmptyAndSaysSo) {
    // No catalogue is found in this folder, so the calls below meet an empty list: selecting
    // changes nothing, and asking for the selected category yields one without levels.
    engine::FileUtils::instance().setSearchPaths({std::string(GLIMMER_FIXTURES_DIR) + "/nowhere"});
    gm->LoadCategoryListFromFile();
    EXPECT_THAT(gm->categories, ::testing::IsEmpty());
    EXPECT_TRUE(logged("LevelListFile.plist"));
    // Selection on an empty catalogue does nothing harmful.
    gm->SetSelectedLevelIndex(0);
    gm->SelectNextLevel();
    EXPECT_THAT(gm->GetSelectedCategory().levels, ::testing::IsEmpty());
    EXPECT_TRUE(logged("no category 0 among the 0 loaded"));
}

// Catalogues written for one case: a level entry with every key the loader reads, plus
// `extra` keys; a category of "Levels" entries and `extra` keys; the whole file.
std::string levelEntry(const std::string& key, const std::string& name,
                       const std::string& extra = "") {
    // The six text fields share one path, because the loader reads the keys while these cases
    // never open the files behind them.
    std::string entry = "<key>" + key + "</key><dict>";
    for (const char* field :
         {"LevelBackgroundName", "LevelCode", "LevelIcon", "FindLevelItemsplistfile",
          "OriginalLevelItemsplistfile", "LevelCoridantesFileName"}) {
        entry += std::string("<key>") + field + "</key><string>levels/a1/x</string>";
    }
    // The name "-" leaves the key out, which makes the entry unreadable on purpose.
    if (name != "-")
        entry += "<key>LevelName</key><string>" + name + "</string>";
    return entry + "<key>Locked</key><false/>" + extra + "</dict>";
}
std::string categoryEntry(const std::string& key, const std::string& levels,
                          const std::string& extra = "") {
    // `key` also serves as the category's name and as the stem of its picture's file name. `extra`
    // lands beside "Levels", so the items list has to be passed there.
    return "<key>" + key + "</key><dict><key>CategoryName</key><string>" + key +
           "</string><key>BackgroundImage</key><string>" + key +
           ".png</string><key>Levels</key><dict>" + levels + "</dict>" + extra + "</dict>";
}
std::string catalogue(const std::string& categories, const std::string& extra = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
           "<key>Category</key><dict>" +
           categories + "</dict>" + extra + "</dict></plist>";
}
// Passed as `extra` by the cases that are not about its absence; without it the category is still
// offered, but a log line reports the missing key.
const std::string kItemsList = "<key>CatItemsList</key><string>levels/a1/find.plist</string>";

// One written catalogue with what must come out of it. A category appears in `offered` as "Home: A
// C D", so lost and misplaced levels show in a single comparison.
struct CatalogueCase {
    const char* name;
    std::string file;
    // Per category: its name, then its levels' names in order.
    std::vector<std::string> offered;
    // Parts of log lines, each of which must be logged.
    std::vector<std::string> logged;
};

// GoogleTest finds this by argument lookup and prints a case by its name instead of dumping the
// struct.
void PrintTo(const CatalogueCase& c, std::ostream* os) {
    *os << c.name;
}

class CatalogueTest : public GameManagerTest,
                      public ::testing::WithParamInterface<CatalogueCase> {};

TEST_P(CatalogueTest, OffersEveryReadableLevelInNumberOrderAndNamesWhatItIgnores) {
    const CatalogueCase& c = GetParam();
    // Lives until the end of the test and becomes the only search path, so the fixture's own
    // catalogue cannot be picked up.
    engine::test::TempFolder folder;
    folder.write("LevelListFile.plist", c.file);
    engine::FileUtils::instance().setSearchPaths({folder.path()});
    gm->LoadCategoryListFromFile();
    std::vector<std::string> offered;
    for (const Category& category : gm->categories) {
        std::string line = category.categoryName + ":";
        for (size_t i = 0; i < category.levels.size(); ++i) {
            line += " " + category.levels[i].levelName;
            // The index is the place in the offered list, not the number in the key: with
            // Level_01, Level_03 and Level_04 the second level has index 1.
            EXPECT_EQ(category.levels[i].levelIndex, static_cast<int>(i))
                << category.levels[i].levelName;
        }
        offered.push_back(line);
    }
    EXPECT_EQ(offered, c.offered);
    for (const std::string& part : c.logged)
        EXPECT_TRUE(logged(part)) << "expected a log line holding " << part;
    EXPECT_FALSE(logged("gap")) << "nothing is lost to a gap";
}

// Level keys are sorted by number: Level_001, Level_2, Level_10 and Level_100 give A B J K, where
// a sort by text would give A J K B. A key with another spelling or without a number is ignored
// and named in the log. A level without a name is left out but the ones after it stay, and a
// category without an items list keeps its levels.
INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogueTest,
    ::testing::Values(
        CatalogueCase{
            "AGapInTheNumbering",
            catalogue(categoryEntry("Home",
                                    levelEntry("Level_01", "A") + levelEntry("Level_03", "C") +
                                        levelEntry("Level_04", "D"),
                                    kItemsList)),
            {"Home: A C D"},
            {}},
        CatalogueCase{
            "NumbersOutOfOrderAndOfAnyWidth",
            catalogue(categoryEntry("Home",
                                    levelEntry("Level_10", "J") + levelEntry("Level_2", "B") +
                                        levelEntry("Level_001", "A") + levelEntry("Level_100", "K"),
                                    kItemsList)),
            {"Home: A B J K"},
            {}},
        CatalogueCase{
            "KeysBesideTheLevels",
            catalogue(categoryEntry("Home",
                                    levelEntry("Level_01", "A") +
                                        "<key>Notes</key><string>draft</string>" +
                                        levelEntry("level_03", "C") + levelEntry("Level_02", "B") +
                                        levelEntry("Level_", "E"),
                                    kItemsList)),
            {"Home: A B"},
            {"LevelListFile.plist: category \"Home\" \"Levels\": ignored the key \"Notes\"; a "
             "level's key is \"Level_\" and its number",
             "ignored the key \"level_03\"", "ignored the key \"Level_\""}},
        CatalogueCase{"ACategoryWithoutItsItemsList",
                      catalogue(categoryEntry("Home", levelEntry("Level_01", "A")) +
                                categoryEntry("Garden", levelEntry("Level_01", "P"), kItemsList)),
                      {"Home: A", "Garden: P"},
                      {"LevelListFile.plist: category \"Home\": missing the key \"CatItemsList\"; "
                       "left empty"}},
        CatalogueCase{
            "AnUnreadableLevelAmongReadableOnes",
            catalogue(categoryEntry("Home",
                                    levelEntry("Level_01", "A") + levelEntry("Level_02", "-") +
                                        levelEntry("Level_03", "C"),
                                    kItemsList)),
            {"Home: A C"},
            {"LevelListFile.plist: category \"Home\" level \"Level_02\": missing the "
             "key \"LevelName\"; skipped"}},
        CatalogueCase{"KeysNoScreenReads",
                      catalogue(categoryEntry("Home",
                                              levelEntry("Level_01", "A",
                                                         "<key>Designer</key><string>Ann</string>"),
                                              kItemsList + "<key>Comment</key><string>x</string>"),
                                "<key>Version</key><integer>2</integer>"),
                      {"Home: A"},
                      {"LevelListFile.plist: ignored the key \"Version\"",
                       "LevelListFile.plist: category \"Home\": ignored the key \"Comment\"",
                       "LevelListFile.plist: category \"Home\" level \"Level_01\": ignored the key "
                       "\"Designer\""}}),
    testsupport::CaseName());

// Compares a whole log line, not a part, so a change of wording fails here. No category is
// selected first; the call works on category 0, the one in force after a reset.
TEST_F(GameManagerTest, ARefusedFileNameIsLoggedAsASentence) {
    gm->LoadCategoryListFromFile();
    gm->categories[0].itemsListFile = "../outside.plist";
    gm->LoadCategoryItems();
    const std::string expected =
        "Cannot read ../outside.plist: the file name is refused because its \"..\" climbs "
        "above the search folder";
    EXPECT_THAT(logLines(), ::testing::Contains(expected));
}

// `timeLost` is the total for all taps: on difficulty 0 a tap costs 3 seconds, on 1 it costs 1.
struct ScorePenaltyCase {
    const char* name;
    int difficulty;
    int taps;
    int timeLost;
};

class PenaltyTest : public GameManagerTest,
                    public ::testing::WithParamInterface<ScorePenaltyCase> {};

// From 2 seconds, two easy taps give 2 - 6 = -4. The penalty does not stop at 0, so code that
// tests the remaining time must expect negative values.
TEST_P(PenaltyTest, ChargesOneWrongClickAndSomeSecondsPerTap) {
    gm->difficulty = GetParam().difficulty;
    gm->remainingTime = 2;
    for (int i = 0; i < GetParam().taps; ++i)
        gm->GivePenelty();
    EXPECT_EQ(gm->wrongClicks, GetParam().taps);
    EXPECT_EQ(gm->remainingTime, 2 - GetParam().timeLost) << "the time may go below 0";
}

INSTANTIATE_TEST_SUITE_P(Cases, PenaltyTest,
                         ::testing::Values(ScorePenaltyCase{"EasyTwoTaps", 0, 2, 6},
                                           ScorePenaltyCase{"HardTwoTaps", 1, 2, 2},
                                           ScorePenaltyCase{"EasyOneTap", 0, 1, 3},
                                           ScorePenaltyCase{"HardFiveTapsPastZero", 1, 5, 5}),
                         testsupport::CaseName());

TEST_F(GameManagerTest, SelectNextLevelWrapsAcrossCategoriesAndBackToTheFirst) {
    gm->LoadCategoryListFromFile();
    gm->SetSelectedCategory(0);
    gm->SetSelectedLevelIndex(0);
    std::vector<std::string> visited;
    for (int i = 0; i < 4; ++i) {
        gm->SelectNextLevel();
        visited.push_back(gm->selectedLevel.levelName + "@" +
                          std::to_string(gm->selectedCategoryIndex) + "." +
                          std::to_string(gm->selectedLevelIndex));
    }
    EXPECT_EQ(visited,
              (std::vector<std::string>{"Attic@0.1", "Cellar@0.2", "Pond@1.0", "Kitchen@0.0"}));
    EXPECT_THAT(gm->selectedLevel.itemList, ::testing::IsEmpty());
    // One analytics event per step, named after the level; the selection of Kitchen before the
    // loop sends none.
    std::vector<std::string> events;
    for (const auto& e : harness->events().eventsOfKind("analytics"))
        events.push_back(e.text("event"));
    EXPECT_EQ(events, (std::vector<std::string>{"Attic", "Cellar", "Pond", "Kitchen"}))
        << "the next level is taken even when it is locked";
}

TEST_F(GameManagerTest, WrappingToTheNextCategoryDropsUnusedSpriteFrames) {
    // Level 2 is the last of its category, so the next step crosses into another one.
    loadLevel(2, 1.0f);
    auto& frames = engine::Stage::instance()->spriteFrameCache();
    ASSERT_GT(frames.size(), 0u);
    // The cache drops only frames that nobody holds. The fixture's references go first, then the
    // list of plain pointers, which would dangle once the items die, and then a frame runs so that
    // the pool lets go.
    keep.clear();
    gm->selectedLevel.itemList.clear();
    harness->runFrame();  // the items go with the pool
    gm->SelectNextLevel();
    EXPECT_EQ(frames.size(), 0u);
}

TEST_F(GameManagerTest, SetSelectedLevelIndexOutOfRangeChangesNothing) {
    gm->LoadCategoryListFromFile();
    gm->SetSelectedLevelIndex(1);
    // Category 0 has levels 0 to 2, so 7 must leave both the index and `selectedLevel` as they
    // were.
    gm->SetSelectedLevelIndex(7);
    EXPECT_EQ(gm->selectedLevelIndex, 1);
    EXPECT_EQ(gm->selectedLevel.levelName, "Attic");
    EXPECT_TRUE(logged("no level 7 in category 0"));
}

TEST_F(GameManagerTest, ALayoutFileGivesItsItemsAndSkipsBrokenEntries) {
    loadLevel(0, 1.0f);
    const auto& items = gm->selectedLevel.itemList;
    // Skipped entries do not count toward the 10. A wrong count must stop the test, because the
    // items are indexed below.
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items[0]->frameName, "F-One");
    EXPECT_EQ(items[0]->listFrameName, "O-One");
    EXPECT_EQ(items[0]->position(), engine::Vec2(100, 200)) << "100.9 is truncated";
    EXPECT_FLOAT_EQ(items[3]->itemScale, 1.3f);
    EXPECT_FLOAT_EQ(items[3]->itemAngle, 0.3f);
    EXPECT_TRUE(
        logged("levels/a1/layout.plist: item \"F-Broken\": missing the key \"Scale\"; skipped"));
    EXPECT_TRUE(logged(
        "levels/a1/layout.plist: item \"F-Missing\": no sprite frame of that name; skipped"));
}

TEST_F(GameManagerTest, OnHardHalfTheItemsAreAskedForThreeAtATime) {
    loadLevel(0, 2.0f);
    const Level& level = gm->selectedLevel;
    // 10 items over a divisor of 2 ask for 5: three go to `findList` and two wait.
    ASSERT_EQ(level.findList.size(), 3u);
    ASSERT_EQ(level.waitingItems.size(), 2u);
    EXPECT_EQ(gm->TotalItemsRemaining(), 5);
    // A set drops duplicates, so a size of 5 proves that no item is asked for twice or sits in
    // both lists.
    std::set<Item*> distinct(level.findList.begin(), level.findList.end());
    distinct.insert(level.waitingItems.begin(), level.waitingItems.end());
    EXPECT_EQ(distinct.size(), 5u);

    Item* waiting = level.waitingItems.front();
    Item* fourth = waiting;
    EXPECT_FALSE(gm->RemoveItemFromList(waiting)) << "a waiting item is not a find";
    // `level` is a reference and follows the manager, so the old state has to be copied before the
    // removal.
    const std::vector<Item*> before = level.findList;
    const Level copyBefore = gm->GetSelectedLevel();
    ASSERT_TRUE(gm->RemoveItemFromList(before[1]));
    // Taking the middle one closes the gap, and the waiting item joins at the end rather than in
    // the freed place. Three shown and one waiting make 4.
    EXPECT_EQ(level.findList, (std::vector<Item*>{before[0], before[2], fourth}));
    EXPECT_EQ(copyBefore.findList, before) << "a copy does not follow later changes";
    EXPECT_EQ(gm->TotalItemsRemaining(), 4);
}

TEST_F(GameManagerTest, FindListShrinksOnceNothingWaits) {
    loadLevel(0, 2.0f);
    std::vector<size_t> sizes;
    // Each find takes one from the total of 5. The two waiting items refill the list, which gives
    // 3 and 3, and then it runs down to 0.
    while (!gm->selectedLevel.findList.empty()) {
        gm->RemoveItemFromList(gm->selectedLevel.findList.front());
        sizes.push_back(gm->selectedLevel.findList.size());
    }
    EXPECT_EQ(sizes, (std::vector<size_t>{3, 3, 2, 1, 0}));
    EXPECT_EQ(gm->TotalItemsRemaining(), 0);
}

TEST_F(GameManagerTest, TheDefaultDivisorAsksForATruncatedThird) {
    loadLevel(0, 2.9f);  // 10 / 2.9 = 3.45
    // The 3.45 is cut to 3, and three fit in the find list with nothing left to wait.
    EXPECT_EQ(gm->TotalItemsRemaining(), 3);
    EXPECT_THAT(gm->selectedLevel.waitingItems, ::testing::IsEmpty());
}

TEST_F(GameManagerTest, EveryLoadMakesNewItems) {
    loadLevel(0, 1.0f);
    const std::vector<Item*> first = gm->selectedLevel.itemList;
    // Called directly and not through `loadLevel`, so `keep` still holds the first set. Those
    // addresses stay taken, and an equal pointer could only mean a reused item.
    gm->LoadLevelItems();
    const std::vector<Item*> second = gm->selectedLevel.itemList;
    ASSERT_EQ(second.size(), first.size());
    for (Item* item : second) {
        EXPECT_EQ(std::count(first.begin(), first.end(), item), 0);
    }
}

TEST_F(GameManagerTest, WithoutALayoutFileTheSheetsPicturesArePlacedAtRandomAboveTheBottomFifth) {
    gm->LoadCategoryListFromFile();
    // This category's level has no layout file, so item names come from the frames, with scale 1
    // and angle 0. On a stage of 960 by 640, y starts at 640 / 5 = 128 and the highest coordinates
    // are 959 and 639.
    gm->SetSelectedCategory(1);
    gm->SetSelectedLevelIndex(0);
    gm->findDivisor = 1.0f;
    gm->LoadLevelItems();
    const auto& items = gm->selectedLevel.itemList;
    ASSERT_EQ(items.size(), 10u);
    for (const Item* item : items) {
        EXPECT_EQ(item->itemName, item->frameName);
        EXPECT_EQ(item->itemScale, 1.0f);
        EXPECT_EQ(item->itemAngle, 0.0f);
        EXPECT_GE(item->positionX(), 0);
        EXPECT_LE(item->positionX(), 959);
        EXPECT_GE(item->positionY(), 128);
        EXPECT_LE(item->positionY(), 639);
    }
}

TEST_F(GameManagerTest, TheTextOfItemsToFindListsTheirNames) {
    loadLevel(0, 1.0f);
    auto& level = gm->selectedLevel;
    level.findList[0]->itemName = "a";
    level.findList[1]->itemName = "b.png";
    level.findList[2]->itemName = "c";
    // A divisor of 1 asks for all 10 items, but the text lists only the three in `findList`. Each
    // name loses its ".png" and gets a space before it and " - " after it, so two spaces meet
    // between neighbours.
    EXPECT_EQ(gm->GetItemstoFindText(), " a -  b -  c - ");
}

TEST_F(GameManagerTest, LoadCategoryItemsListsTheFramesOfTheCategorySheet) {
    gm->LoadCategoryListFromFile();
    gm->SetSelectedCategory(0);
    // Works on the selected category; no level has to be selected or loaded first.
    gm->LoadCategoryItems();
    const auto& frames = gm->categories[0].itemFrames;
    ASSERT_EQ(frames.size(), 10u);
    EXPECT_EQ(frames.front(), "F-One");
    EXPECT_EQ(frames.back(), "F-Ten");
}

TEST_F(GameManagerTest, GatedSoundsFollowTheSoundSwitch) {
    gm->PlayClickSound();
    gm->PlayCorrectSound();
    gm->PlayWrongSound();
    // The second round must add nothing, so six calls leave three effects.
    gm->soundOn = false;
    gm->PlayClickSound();
    gm->PlayCorrectSound();
    gm->PlayWrongSound();
    std::vector<std::string> played;
    for (const auto& e : harness->events().eventsOfKind("audio")) {
        if (e.text("call") == "playEffect")
            played.push_back(e.text("file"));
    }
    EXPECT_EQ(played, (std::vector<std::string>{"Click.mp3", "correct.mp3", "wrong.mp3"}));
}

TEST_F(GameManagerTest, HostRequestsReachTheHostAndSayWhenTheyWereFound) {
    gm->showAds();
    gm->ShareNetwork(Twitter);
    gm->ShareNetwork(static_cast<ShareNetworks>(2));
    // From here the host reports the method as absent. The request is still recorded, with `found`
    // false, but the manager logs no line for it, so two ad requests leave one "Add Show
    // Requested".
    host.lackMethod("showAdPopup");
    gm->showAds();
    const auto calls = harness->events().eventsOfKind("host");
    ASSERT_EQ(calls.size(), 3u) << "a value outside the table calls nothing";
    EXPECT_EQ(calls[0].text("method"), "showAdPopup");
    EXPECT_EQ(calls[0].text("class"), NativeActivityClassName);
    EXPECT_EQ(std::get<bool>(*calls[0].field("found")), true);
    EXPECT_EQ(calls[1].text("method"), "TwitterIconClicked");
    EXPECT_EQ(std::get<bool>(*calls[2].field("found")), false);
    const auto lines = logLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Add Show Requested"), 1)
        << "a host without the method logs nothing";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Social Network Shared"), 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("twitter.com"), std::string::npos);
}

TEST_F(GameManagerTest, LevelProgressIsStoredUnderTheLevelCode) {
    auto& store = engine::KeyValueStore::instance();
    // The store is one shared object, so it is emptied here and again at the end.
    store.reset();
    gm->LoadCategoryListFromFile();
    gm->SetSelectedCategory(0);
    LevelData data;
    // A copy, so the changed code does not alter the catalogue. Saving it writes under "c1", and
    // the first level then reads 7 although it was not saved itself: progress belongs to the code,
    // not to the level.
    Level twin = gm->categories[0].levels[2];
    twin.levelCode = "c1";  // shares the first level's code
    data.saveProgress(twin, 7);
    Level empty;
    data.saveProgress(empty, 3);
    // Fills `levels` from the selected category in order; a level whose code has nothing stored
    // reads 0, as the second one does.
    data.loadProgress();
    ASSERT_EQ(data.levelCount, 3);
    EXPECT_EQ(data.levels[0].progress, 7);
    EXPECT_EQ(data.levels[1].progress, 0);
    EXPECT_EQ(store.getInteger(""), 3) << "the empty code is a key too";
    store.reset();
}

}  // namespace
