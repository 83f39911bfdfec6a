// The player's progress through the real game: a win is recorded with its best score, opens
// the level after it, shows as stars on the level selection and lasts on disk; a damaged
// progress file is a fresh start that keeps the damaged file aside.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ButtonFinder.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture.h"
#include "engine/Stage.h"
#include "engine/ui/ImageMenuItem.h"
#include "engine/ui/Menu.h"
#include "GameManager.h"
#include "LevelData.h"
#include "LevelEndScene.h"
#include "LevelIconLayer.h"
#include "LevelSelectionScene.h"
#include "SlidingMenuGrid.h"
#include "tests/scenarios/MenuScreenFixture.h"
#include "tests/support/FileText.h"
#include "tests/support/PlayFixture.h"

namespace {

namespace fs = std::filesystem;

// The shipped levels this story plays: Toy Room, and Music Room after it, locked in the
// catalogue; both on the second page of category 0, Music Room at its top right.
constexpr int kToyRoom = 7;
constexpr int kMusicRoom = 8;
const engine::Vec2 kMusicRoomPlace(480 + 960 / 3.4f, 430);

using testsupport::readFile;

class ProgressTest : public testsupport::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        folder = fs::temp_directory_path() / ("progress-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        storeFile = folder / "store.plist";
    }
    void TearDown() override {
        engine::KeyValueStore::instance().reset();
        fs::remove_all(folder);
        PlayFixture::TearDown();
    }

    // Plays Toy Room on hard to its level end, finding every item asked for.
    void winToyRoom() {
        startPlay(kToyRoom, 1, 1);
        GameManager* gm = GameManager::instance();
        run("wait 5");  // past the intro pan
        while (gm->TotalItemsRemaining() > 0 && runningSceneName() == "GameScene")
            run("find 0\nwait 0.1");
        run("wait 2.5");
        ASSERT_EQ(runningSceneName(), "LevelEndScene");
        ASSERT_FALSE(gm->timeUp) << "the play is won in time";
    }
    void tapButton(const char* picture, double seconds) {
        engine::ImageMenuItem* button = ButtonFinder::find(runningScene(), picture);
        ASSERT_NE(button, nullptr) << "a " << picture << " button on " << runningSceneName();
        harness->tap(ButtonFinder::middle(*button));
        harness->advance(seconds);
    }
    // From the level end, by its menu button and play, to the second page of category 0.
    void toSecondPageOfLevels() {
        tapButton("LevelCompleteMenuBtn.png", 1.2);
        ASSERT_EQ(runningSceneName(), "MainMenuScene");
        tapButton("PlayButton.png", 1.2);
        ASSERT_EQ(runningSceneName(), "LevelSelectionScene");
        tapButton("level_next.png", 0.4);
    }
    LevelIconLayer* icon(int index) const {
        auto* screen = menutest::runningLayer<LevelSelectionScene>();
        auto* grid =
            static_cast<SlidingMenuGrid*>(screen->childByTag(LevelSelectionScene::kGridTag));
        return dynamic_cast<LevelIconLayer*>(grid->getItemMenu()->children().at(index));
    }
    // The pictures of an icon's stars, "star.png" for a lit one; empty when it shows none.
    std::vector<std::string> stars(int index) const {
        std::vector<std::string> pictures;
        if (engine::Node* row = icon(index)->childByTag(LevelIconLayer::kStarsTag)) {
            for (engine::Node* star : row->children())
                pictures.push_back(
                    fs::path(static_cast<engine::Sprite*>(star)->texture()->name()).filename());
        }
        return pictures;
    }

    fs::path folder;
    fs::path storeFile;
};

TEST_F(ProgressTest, AWinLastsOnDiskOpensTheNextLevelAndShowsItsStars) {
    engine::KeyValueStore& store = engine::KeyValueStore::instance();
    store.setFilePath(storeFile.string());
    winToyRoom();
    GameManager* gm = GameManager::instance();
    const Level toyRoom = gm->GetSelectedLevel();
    const int score = LevelEndScene::score(gm->remainingTime, gm->wrongClicks);
    EXPECT_EQ(LevelData::bestScore(toyRoom, 1), score) << "the level end records the win";
    EXPECT_EQ(LevelData::bestScore(toyRoom, 0), std::nullopt) << "never won on easy";

    // What the next run of the game reads.
    ASSERT_TRUE(store.flush());
    store.setFilePath(storeFile.string());
    toSecondPageOfLevels();
    const int expectedStars = LevelData::starsFor(score, 1);
    std::vector<std::string> lit(expectedStars, "star.png");
    lit.resize(LevelIconLayer::kMostStars, "star_empty.png");
    EXPECT_EQ(stars(kToyRoom), lit) << "Toy Room's best of " << score << " on hard";
    EXPECT_EQ(icon(kMusicRoom)->childByTag(LevelIconLayer::kLockMarkTag), nullptr)
        << "Music Room is open once Toy Room is won";
    EXPECT_TRUE(stars(kMusicRoom).empty()) << "Music Room was never won";
    run("screenshot progress-stars-and-opened-level");

    harness->tap(kMusicRoomPlace);
    harness->advance(0.7);
    EXPECT_EQ(runningSceneName(), "ChooseDifficulty");
    EXPECT_EQ(gm->GetSelectedLevel().levelIndex, kMusicRoom);
}

TEST_F(ProgressTest, ADamagedProgressFileIsAFreshStartKeptAsideAtTheFirstWin) {
    const std::string damaged = "<plist><dict><key>toy_room</key><integer>3";
    std::ofstream(storeFile) << damaged;
    engine::KeyValueStore::instance().setFilePath(storeFile.string());
    EXPECT_TRUE(menutest::logged(harness->events(), "KeyValueStore: damaged file, starting empty"));
    EXPECT_EQ(readFile(storeFile), damaged) << "only read, until there is something to write";

    // Toy Room won on hard with 12 s left: its level end.
    GameManager* gm = GameManager::instance();
    gm->LoadCategoryListFromFile();
    gm->SetSelectedCategory(0);
    gm->SetSelectedLevelIndex(kToyRoom);
    gm->difficulty = 1;
    gm->remainingTime = 12;
    engine::Stage::instance()->replaceScene(LevelEndScene::createScene());
    harness->advance(1.1);
    ASSERT_EQ(runningSceneName(), "LevelEndScene");
    EXPECT_EQ(readFile(folder / "store.plist.unreadable"), damaged)
        << "what the player had is kept aside, byte for byte";
    EXPECT_TRUE(menutest::logged(harness->events(), "kept the damaged"));
    ASSERT_TRUE(engine::KeyValueStore::instance().flush());
    engine::KeyValueStore::instance().setFilePath(storeFile.string());
    EXPECT_EQ(LevelData::bestScore(gm->GetSelectedLevel(), 1), 1200)
        << "the new file holds the win";
    toSecondPageOfLevels();
    EXPECT_EQ(icon(kMusicRoom)->childByTag(LevelIconLayer::kLockMarkTag), nullptr);
}

TEST_F(ProgressTest, WithoutProgressTheCataloguesLockStandsAndMarksTheIcon) {
    engine::KeyValueStore::instance().setFilePath(storeFile.string());
    harness->advance(1.7);  // the splash hands over to the main menu
    tapButton("PlayButton.png", 1.2);
    tapButton("level_next.png", 0.4);
    EXPECT_NE(icon(kMusicRoom)->childByTag(LevelIconLayer::kLockMarkTag), nullptr)
        << "Music Room is locked until Toy Room is won";
    EXPECT_TRUE(stars(kToyRoom).empty());
    run("screenshot progress-locked-level");
    harness->tap(kMusicRoomPlace);
    harness->advance(0.3);
    EXPECT_EQ(runningSceneName(), "LevelSelectionScene");
    EXPECT_FALSE(fs::exists(storeFile)) << "looking writes nothing";
}

}  // namespace
