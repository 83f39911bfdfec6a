// The front screens from launch, driven by taps on the real buttons: splash,
// main menu (play, exit, share), level selection, difficulty, mode, play.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "AppDelegate.h"
#include "DesktopHost.h"
#include "engine/base/Log.h"
#include "engine/fx/Transition.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/services/HostBridge.h"
#include "engine/Stage.h"
#include "engine/testing/Harness.h"
#include "GameManager.h"
#include "LevelSelectionScene.h"
#include "MainMenuScene.h"
#include "SlidingMenuGrid.h"
#include "tests/scenarios/MenuPoints.h"
#include "tests/scenarios/MenuScreenFixture.h"
#include "tests/support/GameBoot.h"

namespace {

using engine::Vec2;
using menutest::runningLayer;
using menutest::runningSceneName;

// Where the buttons are on the 960 x 640 screen.
using menupoints::kPlay;
// Points in design coordinates. The share buttons at x = 860 are in place once their column has
// finished sliding in.
const Vec2 kExit(480, 171);
const Vec2 kFacebook(860, 396);
const Vec2 kTwitter(860, 264);
const Vec2 kWhatsApp(860, 132);
using menupoints::kBack;
using menupoints::kNextArrow;
using menupoints::kPrevArrow;
using menupoints::kTopLeftLevel;      // page 1: Kitchen
const Vec2 kTopRightLevel(762, 430);  // page 2: Music Room, locked
using menupoints::kFirstChoice;       // easy, picture
const Vec2 kSecondChoice(637, 299);   // hard, word

// Events told one short line each; "" for the kinds a story leaves out. `text`
// reads a text field of the event.
template <class Text>
std::string storyLine(const std::string& kind, Text text) {
    // `text` is passed in because the in-process tests read an engine::Event while the script test
    // reads a line of JSON; both must tell an event in the same words to share the lists below.
    if (kind == "scene")
        return "scene " + text("name");
    if (kind == "audio")
        return text("call") == "playEffect" ? "effect " + text("file") : "";
    if (kind == "host")
        return "host " + text("method");
    if (kind == "analytics")
        return "analytics " + text("event");
    if (kind == "transition")
        return "transition " + text("type") + " " + text("to");
    // With no level chosen yet the levelName is empty and the line keeps its trailing space, as in
    // "state LevelSelectionScene "; expected lists must spell that space.
    if (kind == "state")
        return "state " + text("scene") + " " + text("levelName");
    return "";
}

// From launch to the level selection, by the play button.
const std::vector<std::string> kLaunchToLevelSelection = {
    "scene SplashScreen",
    "host showAdPopup",
    "transition fade MainMenuScene",
    "scene MainMenuScene",
    "effect Click.mp3",
    "analytics Play Button",
    "transition pageTurn LevelSelectionScene",
    "scene LevelSelectionScene",
};
// From the tap on Kitchen to the play, through the difficulty and mode screens.
const std::vector<std::string> kKitchenToPlay = {
    "effect Click.mp3",       "analytics Kitchen", "transition shrinkGrow ChooseDifficulty",
    "scene ChooseDifficulty", "effect Click.mp3",  "transition tileFade ModeSelection",
    "scene ModeSelection",    "effect Click.mp3",  "transition tileFade GameScene",
};

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// `lines` begins with `expected`.
void expectStoryStart(const std::vector<std::string>& lines,
                      const std::vector<std::string>& expected) {
    // The size check comes first because the range below would run past the end of a shorter
    // story. A fatal failure leaves just this helper, not the test that called it.
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + expected.size()), expected);
}

// The real game on the headless harness with the project's resources, a
// fresh game manager and a desktop host that notes the pages it would open.
class FrontScreensTest : public ::testing::Test {
protected:
    // The host goes in before the game boots so that calls made from launch on, the first being
    // the splash's showAdPopup, reach it.
    void SetUp() override {
        engine::Log::setStderrEnabled(false);
        engine::HostBridge::setCurrent(&host);
        boot();
    }
    // The game is shut down while the host is still in place; the bridge is cleared after that,
    // because it holds a pointer to a member that dies with the fixture.
    void TearDown() override {
        testsupport::GameBoot::shutDown(harness);
        engine::HostBridge::setCurrent(nullptr);
    }
    // Tests also call this inside a loop to launch afresh. The old harness is destroyed before the
    // new one is made, so the two never overlap, and lockNoticeShowing is cleared by hand because
    // a static flag outlives the scene that set it.
    void boot() {
        harness.reset();
        LevelSelectionScene::lockNoticeShowing = false;
        harness = testsupport::GameBoot::boot(app, testsupport::GameBoot::projectResources());
        ASSERT_NE(harness, nullptr) << "the game must launch";
    }

    // From launch to the level selection, by the play button.
    void toLevelSelection() {
        // The menu enters at about 1.5 s, so 1.7 s puts the tap on the running main menu rather
        // than on the fade into it. The 1.2 s after the tap outlasts the page turn.
        harness->advance(1.7);
        tapAndWait(kPlay, 1.2);
        ASSERT_EQ(runningSceneName(), "LevelSelectionScene");
    }
    void tapAndWait(Vec2 p, double seconds) {
        harness->tap(p);
        harness->advance(seconds);
    }
    void screenshot(const std::string& name) {
        std::filesystem::create_directories("test-screenshots");
        std::string error;
        EXPECT_TRUE(harness->screenshot("test-screenshots/front-" + name + ".png", &error))
            << error;
    }

    // The scenes, effect plays, host calls, analytics events and transitions,
    // in order, one short line each.
    std::vector<std::string> story() const {
        std::vector<std::string> lines;
        for (const engine::Event& e : harness->events().events()) {
            if (e.kind == "state")
                continue;
            std::string line = storyLine(e.kind, [&](const char* key) { return e.text(key); });
            if (!line.empty())
                lines.push_back(std::move(line));
        }
        return lines;
    }
    std::vector<std::string> storySince(size_t start) const {
        // `start` is the story's size before an action, so the result is what the action added: 8
        // before and 10 now gives the last two lines. Clamping keeps the range valid, and empty,
        // if the story has become shorter since.
        auto all = story();
        return {all.begin() + std::min(start, all.size()), all.end()};
    }
    double timeOf(const std::string& kind, const std::string& key, const std::string& value) const {
        // The first match wins, so a later showAdPopup does not hide the splash's. With no match
        // the result is -1, which is far from the expected times, so the check on it fails.
        for (const engine::Event& e : harness->events().events()) {
            if (e.kind == kind && e.text(key) == value)
                return e.t;
        }
        return -1;
    }
    // Makes the game read the shipped level list as `edit` changes it, from a folder searched
    // before the resources.
    void useEditedCatalogue(const std::string& folderName,
                            const std::function<void(std::string&)>& edit) {
        // The shipped file is edited as plain text, not parsed, so `edit` must look for keys
        // exactly as the file writes them. Call this before the press on play: the list is read
        // then, and the search paths must already lead to the edited copy.
        std::ifstream in(std::string(GLIMMER_SOURCE_DIR) + "/Resources/LevelListFile.plist");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        edit(text);
        const std::string folder = testing::TempDir() + "/" + folderName;
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/LevelListFile.plist") << text;
        // The new folder comes first, so its level list wins; the usual entry stays second because
        // the game's other resources are still found through it.
        engine::FileUtils::instance().setSearchPaths({folder, AppDelegate::kResourceSearchPath});
    }
    // The part of `text` from `from` up to `to` (or its end).
    static std::pair<size_t, size_t> span(const std::string& text, const std::string& from,
                                          const std::string& to) {
        // A missing `from` gives npos as the start, and the search for `to` then fails as well;
        // callers check the start before using it. The end is exclusive, so `to` itself stays in
        // the text.
        const size_t start = text.find(from);
        const size_t end = text.find(to, start);
        return {start, end == std::string::npos ? text.size() : end};
    }
    size_t noticesOnScreen(int tag) const {
        size_t n = 0;
        for (engine::Node* child : engine::Stage::instance()->runningScene()->children()) {
            n += child->tag() == tag;
        }
        return n;
    }

    // Members are destroyed in reverse order: the harness goes before the app it was booted with,
    // and the host before the `opened` list that its callback appends to.
    AppDelegate app;
    std::unique_ptr<engine::Harness> harness;
    std::vector<std::string> opened;
    DesktopHost host{[this](const std::string& url) { opened.push_back(url); }};
};

// Walks from launch to the play twice, with opposite choices, so that a screen that ignored or
// swapped its buttons would fail in one of the flows. The first flow goes on to the running play
// scene and takes the pictures; the second starts from a new launch.
TEST_F(FrontScreensTest, FromLaunchToAPlayWithTheEventsInOrder) {
    struct Flow {
        Vec2 difficulty;
        Vec2 mode;
        int expectedDifficulty;
        float expectedDivisor;
        int expectedMode;
    };
    const Flow flows[] = {
        {kFirstChoice, kSecondChoice, 0, 1.0f, 1},  // easy, word
        {kSecondChoice, kFirstChoice, 1, 2.0f, 0},  // hard, picture
    };
    bool first = true;
    for (const Flow& flow : flows) {
        SCOPED_TRACE(flow.expectedDifficulty);
        if (!first)
            boot();
        harness->advance(0.2);
        if (first)
            screenshot("01-splash");
        harness->advance(1.5);
        if (first)
            screenshot("02-main-menu");
        tapAndWait(kPlay, 1.2);
        if (first)
            screenshot("03-level-selection");
        tapAndWait(kTopLeftLevel, 0.8);
        if (first)
            screenshot("04-difficulty");
        tapAndWait(flow.difficulty, 1.2);
        if (first)
            screenshot("05-mode");
        // The second flow stops once the play scene is built and on its way.
        tapAndWait(flow.mode, first ? 1.5 : 0.1);

        const auto expected = joined({kLaunchToLevelSelection, kKitchenToPlay});
        const auto lines = story();
        expectStoryStart(lines, expected);
        if (first) {
            EXPECT_NE(std::find(lines.begin() + expected.size(), lines.end(), "scene GameScene"),
                      lines.end());
            EXPECT_EQ(runningSceneName(), "GameScene");
        }

        // The margin of 0.02 s is a little more than one frame at 60 per second, about 0.017 s.
        EXPECT_NEAR(timeOf("host", "method", "showAdPopup"), 0.5, 0.02);
        EXPECT_NEAR(timeOf("scene", "name", "MainMenuScene"), 1.5, 0.02);
        EXPECT_TRUE(menutest::logged(harness->events(), "Add Show Requested"));

        GameManager* gm = GameManager::instance();
        // These fields carry the choices made on the screens: easy gives a findDivisor of 1 and
        // hard 2, while mode is 0 for picture and 1 for word. Both divisors are exact in a float,
        // so no margin is needed.
        EXPECT_EQ(gm->selectedCategoryIndex, 0);
        EXPECT_EQ(gm->GetSelectedLevel().levelName, "Kitchen");
        EXPECT_EQ(gm->difficulty, flow.expectedDifficulty);
        EXPECT_EQ(gm->findDivisor, flow.expectedDivisor);
        EXPECT_EQ(gm->mode, flow.expectedMode);
        first = false;
    }
}

// Stops inside the fade, which begins at about 0.5 s and ends at about 1.5 s. While it runs, the
// running scene is the Transition itself, so the menu is reached through the incoming scene, whose
// first child it is.
TEST_F(FrontScreensTest, TheShareColumnSlidesInWhileTheFadeRuns) {
    harness->advance(0.55);
    auto* fade = dynamic_cast<engine::Transition*>(engine::Stage::instance()->runningScene());
    ASSERT_NE(fade, nullptr);
    auto* menu = dynamic_cast<MainMenuScene*>(fade->incomingScene()->children().front());
    ASSERT_NE(menu, nullptr);
    engine::Node* column = menu->childByTag(MainMenuScene::kShareMenuTag);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->position(), Vec2(960 + 150, 0)) << "out of sight at first";
    harness->advance(0.6);  // 0.1 s still, 0.5 s slide, from when the menu entered
    // At 1.15 s the menu has been in for about 0.65 s, more than the 0.6 s that the pause and the
    // slide take, while the fade has some 0.35 s left.
    EXPECT_EQ(column->position(), Vec2(960 - 100, 0));
    EXPECT_EQ(engine::Stage::instance()->runningScene(), fade) << "the fade still runs";
}

// One launch serves the three buttons, so the story is measured from its size before each tap and
// `opened` is emptied for each case.
TEST_F(FrontScreensTest, TheShareButtonsReachTheHostAndSendTheirEvents) {
    struct Case {
        Vec2 button;
        const char* method;
        const char* event;
        const char* page;
    };
    const Case cases[] = {
        {kFacebook, "FacebookIconClicked", "Share Facebook", "facebook.com"},
        {kTwitter, "TwitterIconClicked", "Share Twitter", "twitter.com"},
        {kWhatsApp, "WhatsAppIconClicked", "Share WhatsApp", "wa.me"},
    };
    harness->advance(1.7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        const size_t start = story().size();
        opened.clear();
        tapAndWait(c.button, 0.2);
        EXPECT_EQ(storySince(start),
                  (std::vector<std::string>{"effect Click.mp3", std::string("host ") + c.method,
                                            std::string("analytics ") + c.event}));
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_NE(opened[0].find(c.page), std::string::npos);
        EXPECT_EQ(runningSceneName(), "MainMenuScene");
    }
    EXPECT_TRUE(menutest::logged(harness->events(), "Social Network Shared"));
}

// Exit plays no click and acts within the tap itself: both lines are in the story before time
// moves on. The end follows between 0.85 s and 0.95 s after the press.
TEST_F(FrontScreensTest, ExitRequestsAnAdvertisementAndEndsTheGameLater) {
    harness->advance(1.7);
    const size_t start = story().size();
    harness->tap(kExit);
    EXPECT_EQ(storySince(start),
              (std::vector<std::string>{"host showAdPopup", "analytics Exit Button"}));
    harness->advance(0.85);
    EXPECT_FALSE(engine::Stage::instance()->hasEnded());
    harness->advance(0.1);
    EXPECT_TRUE(engine::Stage::instance()->hasEnded());
}

// The second press comes at 0.4 s, inside the wait before the end. If it started the wait anew,
// the game would still be running at 0.9 s; if it acted, its sound, host call or event would
// lengthen the story.
TEST_F(FrontScreensTest, AfterExitNoButtonActsAndTheGameEndsOnceOnTime) {
    struct Case {
        const char* name;
        Vec2 secondPress;
    };
    const Case cases[] = {
        {"exit again", kExit},
        {"play", kPlay},
        {"share", kTwitter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boot();
        harness->advance(1.7);
        const size_t start = story().size();
        harness->tap(kExit);
        harness->advance(0.4);
        harness->tap(c.secondPress);
        harness->advance(0.4);
        EXPECT_EQ(storySince(start),
                  (std::vector<std::string>{"host showAdPopup", "analytics Exit Button"}));
        size_t requests = 0;
        // Log lines are not told in the story, so the requests are counted here: a match adds 1,
        // anything else 0.
        for (const auto& e : harness->events().eventsOfKind("log"))
            requests += e.text("text") == "Add Show Requested";
        EXPECT_EQ(requests, 2u) << "the splash's request and the exit's";
        EXPECT_TRUE(opened.empty()) << "no page is shared";
        EXPECT_FALSE(engine::Stage::instance()->hasEnded());
        harness->advance(0.1);  // 0.9 s after the first press
        EXPECT_TRUE(engine::Stage::instance()->hasEnded());
        EXPECT_EQ(runningSceneName(), "MainMenuScene");
    }
}

TEST_F(FrontScreensTest, TheGridPagesBySwipeAndByArrowsWithTheirOwnCounter) {
    toLevelSelection();
    auto* grid = static_cast<SlidingMenuGrid*>(
        runningLayer<LevelSelectionScene>()->childByTag(LevelSelectionScene::kGridTag));
    ASSERT_EQ(grid->getPageCount(), 2);
    // The swipe turns the grid to page index 1 but leaves the arrows' counter, which starts at 1
    // for the first page, where it was. That is why the first arrow press below moves nothing: it
    // brings the counter to the page already in view.
    harness->drag({700, 580}, {400, 580}, 0.3);
    harness->advance(0.4);
    EXPECT_EQ(grid->getCurrentPage(), 1);
    screenshot("03-level-selection-page-2");
    tapAndWait(kNextArrow, 0.4);  // counter 1 -> 2: the page shown
    EXPECT_EQ(grid->getCurrentPage(), 1);
    tapAndWait(kNextArrow, 0.4);  // 2 -> 1
    EXPECT_EQ(grid->getCurrentPage(), 0);
    tapAndWait(kPrevArrow, 0.4);  // 1 -> the last page
    EXPECT_EQ(grid->getCurrentPage(), 1);
    EXPECT_EQ(grid->position(), Vec2(-960, 0));
}

// The notice is timed from the first tap: it is up at 0.3 s and 0.6 s and gone at about 1.1 s. The
// second tap plays its click but neither adds a notice nor prolongs the first.
TEST_F(FrontScreensTest, ALockedLevelShowsOneNoticeForAboutASecondAndStays) {
    toLevelSelection();
    tapAndWait(kNextArrow, 0.4);
    const size_t start = story().size();
    tapAndWait(kTopRightLevel, 0.3);
    ASSERT_EQ(noticesOnScreen(LevelSelectionScene::kLockNoticeTag), 1u);
    screenshot("03-level-locked");
    tapAndWait(kTopRightLevel, 0.3);  // within the second
    EXPECT_EQ(noticesOnScreen(LevelSelectionScene::kLockNoticeTag), 1u);
    harness->advance(0.5);
    EXPECT_EQ(noticesOnScreen(LevelSelectionScene::kLockNoticeTag), 0u);
    EXPECT_EQ(storySince(start),
              (std::vector<std::string>{"effect Click.mp3", "effect Click.mp3"}));
    EXPECT_EQ(runningSceneName(), "LevelSelectionScene");
    EXPECT_TRUE(menutest::logged(harness->events(), "Music Room"));
}

TEST_F(FrontScreensTest, BackEmptiesTheCatalogueAndTheNextPlayReadsItAgain) {
    toLevelSelection();
    GameManager* gm = GameManager::instance();
    // The name is altered in memory as a marker: if the catalogue survived the way back, the next
    // play would show "changed" instead of the shipped name.
    gm->categories[0].levels[0].levelName = "changed";
    tapAndWait(kBack, 0.3);
    EXPECT_EQ(runningSceneName(), "MainMenuScene");
    EXPECT_THAT(gm->categories, ::testing::IsEmpty());
    tapAndWait(kPlay, 1.2);
    ASSERT_EQ(gm->categories.size(), 3u);
    EXPECT_EQ(gm->categories[0].levels[0].levelName, "Kitchen");
    EXPECT_EQ(runningLayer<LevelSelectionScene>()->levels[0].levelName, "Kitchen");
}

TEST_F(FrontScreensTest, AnUnreadableCatalogueKeepsThePlayerOnTheMainMenuWithANotice) {
    const std::string folder = testing::TempDir() + "/unreadable-catalogue";
    std::filesystem::create_directories(folder);
    // The text breaks off after a key, with no value and no closing tags, so it cannot be parsed
    // as a whole plist.
    std::ofstream(folder + "/LevelListFile.plist") << "<plist><dict><key>Category</key>";
    harness->advance(1.7);
    auto& files = engine::FileUtils::instance();
    files.setSearchPaths({folder, AppDelegate::kResourceSearchPath});

    const size_t start = story().size();
    tapAndWait(kPlay, 0.5);
    EXPECT_THAT(GameManager::instance()->categories, ::testing::IsEmpty());
    EXPECT_TRUE(menutest::logged(harness->events(), "LevelListFile.plist"));
    EXPECT_EQ(storySince(start),
              (std::vector<std::string>{"effect Click.mp3", "analytics Play Button"}));
    auto* menu = runningLayer<MainMenuScene>();
    ASSERT_NE(menu, nullptr);
    auto* notice =
        dynamic_cast<engine::Label*>(menu->childByTag(MainMenuScene::kCatalogueNoticeTag));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->string(), MainMenuScene::kCatalogueNoticeText);
    screenshot("02-main-menu-unreadable-catalogue");

    tapAndWait(kPlay, 0.5);  // a second press keeps one notice
    // Counted over the children, because childByTag returns a single node and could not tell one
    // notice from two.
    size_t shown = 0;
    for (engine::Node* child : menu->children())
        shown += child->tag() == MainMenuScene::kCatalogueNoticeTag;
    EXPECT_EQ(shown, 1u);
    harness->advance(2.0);
    EXPECT_EQ(menu->childByTag(MainMenuScene::kCatalogueNoticeTag), nullptr);
    EXPECT_EQ(runningSceneName(), "MainMenuScene");
}

TEST_F(FrontScreensTest, AGapInTheLevelNumbersLosesNoLaterLevel) {
    GameManager* gm = GameManager::instance();
    // The expected names come from the shipped list itself, less the second. More than two are
    // needed so that a level stands after the gap. The reset comes before the play so that what
    // was read here does not stand in for the edited list.
    gm->LoadCategoryListFromFile();
    std::vector<std::string> expected;
    for (const Level& level : gm->categories[0].levels)
        expected.push_back(level.levelName);
    ASSERT_GT(expected.size(), 2u);
    expected.erase(expected.begin() + 1);
    gm->reset();
    useEditedCatalogue("gap-catalogue", [](std::string& text) {
        // Cuts from the first Level_02 key up to the Level_03 key, which stays. The check must
        // come before the erase, which throws when the start is npos; its failure ends the edit
        // alone, not the test.
        const auto [start, end] = span(text, "<key>Level_02</key>", "<key>Level_03</key>");
        ASSERT_NE(start, std::string::npos);
        text.erase(start, end - start);
    });
    harness->advance(1.7);
    tapAndWait(kPlay, 1.2);
    ASSERT_EQ(runningSceneName(), "LevelSelectionScene");
    std::vector<std::string> offered;
    for (const Level& level : runningLayer<LevelSelectionScene>()->levels)
        offered.push_back(level.levelName);
    EXPECT_EQ(offered, expected) << "every level but the second, in order";
    EXPECT_FALSE(menutest::logged(harness->events(), "gap"));
}

TEST_F(FrontScreensTest, AFirstCategoryWithoutAReadableLevelKeepsThePlayerOnTheMainMenu) {
    useEditedCatalogue("no-level-catalogue", [](std::string& text) {
        // Every level of the first category loses its name.
        const auto [start, end] = span(text, "<key>0_Home</key>", "<key>1_Outdoors</key>");
        ASSERT_NE(start, std::string::npos);
        // The renaming is done on a copy of the first category's text, so the same key in later
        // categories is left alone.
        std::string home = text.substr(start, end - start);
        // 20 is the length of "<key>LevelName</key>". Each round searches from the start again,
        // and the loop ends because the text put in does not contain the key searched for.
        for (size_t at; (at = home.find("<key>LevelName</key>")) != std::string::npos;)
            home.replace(at, 20, "<key>LevelTitle</key>");
        text.replace(start, end - start, home);
    });
    harness->advance(1.7);
    const size_t start = story().size();
    tapAndWait(kPlay, 0.5);
    EXPECT_EQ(storySince(start),
              (std::vector<std::string>{"effect Click.mp3", "analytics Play Button"}));
    EXPECT_EQ(runningSceneName(), "MainMenuScene");
    auto* menu = runningLayer<MainMenuScene>();
    ASSERT_NE(menu, nullptr);
    auto* notice =
        dynamic_cast<engine::Label*>(menu->childByTag(MainMenuScene::kCatalogueNoticeTag));
    ASSERT_NE(notice, nullptr) << "the player is told why nothing happens";
    EXPECT_EQ(notice->string(), MainMenuScene::kNoLevelNoticeText);
    EXPECT_TRUE(menutest::logged(harness->events(), "has no level that could be read"));
    EXPECT_TRUE(menutest::logged(harness->events(), "missing the key \"LevelName\""));
    screenshot("02-main-menu-no-level");
    harness->advance(2.0);
    EXPECT_EQ(menu->childByTag(MainMenuScene::kCatalogueNoticeTag), nullptr);
}

// The desktop binary, headless, on the plain scripts.
class FrontScreensScriptTest : public ::testing::Test {
protected:
    // mkdtemp writes the final name over the XXXXXX in the string's own buffer and creates the
    // folder, so each test has its own output and saved data. The game binary is expected beside
    // the running test binary, to which /proc/self/exe links.
    void SetUp() override {
        std::string folder =
            (std::filesystem::temp_directory_path() / "glimmer-front-XXXXXX").string();
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        work = folder;
        game = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "glimmerfind";
        ASSERT_TRUE(std::filesystem::exists(game)) << game;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(work, ignored);
    }

    // Runs the game headless with `arguments` on the script file; returns its exit code.
    int run(const std::string& arguments, const std::filesystem::path& script) {
        // The paths are in single quotes for the shell, so spaces are fine but a path with a
        // single quote would break the command. `arguments` stays unquoted and may hold several
        // options or none. Output, saved data and stderr go under `work`.
        const std::string command =
            "'" + game.string() + "' --headless " + arguments + " --script '" + script.string() +
            "' --out '" + (work / "out").string() + "' --data-dir '" + (work / "data").string() +
            "' --resources '" + GLIMMER_SOURCE_DIR + "/Resources' 2>'" +
            (work / "stderr").string() + "'";
        const int status = std::system(command.c_str());
        // std::system gives a wait status, not an exit code: on Linux an exit code of 1 arrives as
        // 256 and has to be unpacked. Anything but a normal exit becomes -1, so it is not taken
        // for success.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The text value of "key" in a JSON line ("" when absent).
    static std::string field(const std::string& line, const std::string& key) {
        // Looks for the key, colon and opening quote with no space between, so a number such as
        // "categoryIndex":1 counts as absent. The value runs up to the next quote and escapes are
        // not undone. From {"kind":"scene","name":"GameScene"} the key name gives GameScene.
        const std::string start = "\"" + key + "\":\"";
        const size_t at = line.find(start);
        if (at == std::string::npos)
            return "";
        const size_t from = at + start.size();
        return line.substr(from, line.find('"', from) - from);
    }
    // events.jsonl told as the in-process tests tell it, with the states.
    std::vector<std::string> story() const {
        std::ifstream in(work / "out" / "events.jsonl");
        std::vector<std::string> lines;
        for (std::string json; std::getline(in, json);) {
            std::string line =
                storyLine(field(json, "kind"), [&](const char* key) { return field(json, key); });
            if (!line.empty())
                lines.push_back(std::move(line));
        }
        return lines;
    }
    std::string stderrText() const {
        std::ifstream in(work / "stderr");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path work, game;
};

TEST_F(FrontScreensScriptTest, TheFrontScreensScriptGoesFromLaunchToAPlay) {
    const auto script =
        std::filesystem::path(GLIMMER_SOURCE_DIR) / "tests/scenarios/front_screens.txt";
    ASSERT_EQ(run("", script), 0) << stderrText();
    const auto expected = joined({kLaunchToLevelSelection,
                                  {
                                      "state LevelSelectionScene ",
                                      "effect Click.mp3",  // the locked level, twice: one notice
                                      "effect Click.mp3",
                                      "effect Click.mp3",  // next arrow
                                      "effect Click.mp3",  // previous arrow
                                  },
                                  kKitchenToPlay});
    const auto lines = story();
    expectStoryStart(lines, expected);
    EXPECT_EQ(lines.back(), "state GameScene Kitchen");
    for (const char* shot :
         {"01-splash", "02-main-menu", "03-level-selection-page-1", "04-level-selection-page-2",
          "05-level-locked", "06-difficulty", "07-mode", "08-play"}) {
        EXPECT_TRUE(std::filesystem::exists(work / "out" / (std::string(shot) + ".png"))) << shot;
    }
}

TEST_F(FrontScreensScriptTest, TheCategoriesOptionOpensTheCategoryScreenInsteadOfTheSplash) {
    std::ofstream(work / "script.txt") << "wait 0.2\nstate\ntap 880 320\nwait 0.4\ntap 864.9 64\n"
                                          "wait 0.2\nstate\n";
    ASSERT_EQ(run("--categories", work / "script.txt"), 0) << stderrText();
    const std::vector<std::string> expected = {
        "scene CategorySelectionScene",
        "state CategorySelectionScene ",
        "effect Click.mp3",  // next arrow
        "effect Click.mp3",  // select
        "scene LevelSelectionScene",
        "state LevelSelectionScene ",
    };
    // The whole story is compared, not just its start, so a splash, an advertisement request or a
    // transition would fail the test.
    EXPECT_EQ(story(), expected);
    // categoryIndex is a number, which field() does not read, so the raw text is searched; the
    // index counts from 0.
    std::ifstream in(work / "out" / "events.jsonl");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find(R"("categoryIndex":1)"), std::string::npos) << "the second category";
}

}  // namespace
