/*
 * Drives scripted plays through their opening, finds, misses, pauses and endings, and checks the
 * outcome in the game's state, the scene nodes and the event log. A test starts a play, advances
 * it with text commands passed to `run`, then reads the `GameManager` singleton and the running
 * scene. Some tests also write `remainingTime` or `timeUp` there to reach an ending without
 * playing up to it. Game time adds up across `run` calls, so the waits within a test depend on one
 * another. Many tests first wait 5 seconds, which takes them past the opening pan.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <variant>

#include "engine/base/EventLog.h"
#include "engine/scene/Label.h"
#include "engine/Stage.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ScrollView.h"
#include "GameManager.h"
#include "GameScene.h"
#include "HudLayer.h"
#include "Item.h"
#include "LevelEndScene.h"
#include "tests/support/CaseName.h"
#include "tests/support/PlayFixture.h"

namespace {

using PlayTest = testsupport::PlayFixture;

// The score label of a level end layer, or null.
const engine::Label* scoreLabel(const LevelEndScene* end) {
    // The loop does not stop at a match, so the last label child wins. After a time up the same
    // lookup yields the label with the count of found items.
    const engine::Label* score = nullptr;
    for (engine::Node* child : end->children()) {
        if (auto* label = dynamic_cast<engine::Label*>(child))
            score = label;
    }
    return score;
}

TEST_F(PlayTest, ThePlaySceneHoldsTheScrollViewWithThePictureAndTheHudOverIt) {
    startPlay(0, 0, 1);
    GameScene* layer = playLayer();
    engine::ScrollView* view = layer->scrollView;
    EXPECT_EQ(view->viewSize(), engine::Size(960, 520));
    // The view spans y 120 to 640 (120 + 520), which leaves the bottom 120 units to the heads-up
    // bar.
    EXPECT_EQ(view->position(), engine::Vec2(0, 120));
    EXPECT_FLOAT_EQ(view->zoomScale(), 1.0f) << "the zoom request is clamped to 1.0";
    EXPECT_EQ(GameScene::scrolldetected, 1) << "the clamped zoom still reports a scroll";
    EXPECT_EQ(runningScene()->children().back(), hud());
    EXPECT_EQ(hud()->gameScene, layer);

    const Level& level = GameManager::instance()->selectedLevel;
    // Fatal, so that the loop below cannot pass on an empty or nearly empty list.
    ASSERT_GE(level.itemList.size(), 12u);
    for (size_t i = 0; i < level.itemList.size(); ++i) {
        const Item* item = level.itemList[i];
        // The tag encodes the index in `itemList`: the item at index 3 carries tag 2003.
        EXPECT_EQ(item->tag(), 2000 + static_cast<int>(i));
        EXPECT_EQ(item->parent(), layer);
        EXPECT_FLOAT_EQ(item->scaleX(), item->itemScale);
        // `itemAngle` is in radians and `rotation()` in degrees, hence the factor 180/pi: 0.5
        // becomes about 28.65.
        EXPECT_NEAR(item->rotation(), item->itemAngle * 57.29578f, 1e-3);
    }
    EXPECT_FALSE(layer->childByTag(GameScene::kWrongMarkTag)->isVisible());
    EXPECT_EQ(layer->childByTag(GameScene::kEffectsTag)->localZOrder(), 2);
    EXPECT_FALSE(GameManager::instance()->timeUp);
    EXPECT_EQ(GameManager::instance()->remainingTime, 240);
}

// The waits add up, so the layer is sampled at 1.0, 2.75 and 4.55 seconds into the play: before
// the pan, at its far end 120 units down, and back at rest.
TEST_F(PlayTest, TheIntroPanShowsTheTopStripAndComesBack) {
    startPlay(0, 0, 1);
    GameScene* layer = playLayer();
    run("wait 1.0");
    EXPECT_NEAR(layer->positionY(), 0, 1e-3);
    run("wait 1.75");
    EXPECT_NEAR(layer->positionY(), -120, 1.0);
    screenshot("play-intro-pan");
    run("wait 1.8");
    EXPECT_NEAR(layer->positionY(), 0, 1e-3);
}

TEST_F(PlayTest, AnEasyWordPlayIsWonByFindingEveryItemAndScored) {
    startPlay(0, 0, 1);
    GameManager* gm = GameManager::instance();
    const int total = gm->TotalItemsRemaining();
    ASSERT_EQ(total, static_cast<int>(gm->selectedLevel.itemList.size())) << "easy asks for all";
    run("wait 5");  // past the intro pan
    for (int i = 0; i < total; ++i) {
        // Index 0 is valid as long as an item is left, because each find removes its entry and
        // another moves to the front.
        run("find 0\nwait 0.1");
        if (i == total - 2)
            screenshot("play-word-list-last-item");
    }
    EXPECT_EQ(gm->TotalItemsRemaining(), 0);
    screenshot("play-found-sparkle");
    // Read right after the last find. The clock may still tick until the scene changes, so this is
    // only an upper limit for the final time.
    const int remaining = gm->remainingTime;
    const int wrong = gm->wrongClicks;
    run("wait 2.5");
    EXPECT_EQ(runningSceneName(), "LevelEndScene");
    EXPECT_FALSE(gm->timeUp);
    // The time the score was taken from: the end scene was built at the check.
    LevelEndScene* end = levelEnd(runningScene());
    ASSERT_NE(end, nullptr);
    const engine::Label* score = scoreLabel(end);
    ASSERT_NE(score, nullptr);
    // The score is taken when the end scene is built, and the clock stops at the switch.
    EXPECT_LE(gm->remainingTime, remaining);
    // The label was filled when the end scene was built, so it matches the current `remainingTime`
    // only if no tick came after that.
    EXPECT_EQ(score->string(), LevelEndScene::scoreText(gm->remainingTime, wrong));
    EXPECT_EQ(gm->wrongClicks, wrong);
    EXPECT_EQ(countEvents("host", "method", "showAdPopup"), 1u) << "every level end asks once";
    screenshot("level-complete");
}

// A won play, with the seconds left when its last item was found.
struct WinCase {
    const char* name;
    // Written into `remainingTime` after the last find, and expected back unchanged in the end
    // scene.
    int secondsLeft;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of its raw bytes.
void PrintTo(const WinCase& win, std::ostream* out) {
    *out << win.name;
}

class WonPlayTest : public testsupport::PlayFixture,
                    public ::testing::WithParamInterface<WinCase> {};

// Finds every item, sets the clock by hand before the win is checked, and then requires time,
// wrong clicks and result to come through the scene change untouched. The score must follow from
// the same numbers: 100 seconds left without a wrong click gives 10000.
TEST_P(WonPlayTest, KeepsItsResultThroughTheTransitionToTheLevelEnd) {
    startPlay(0, 0, 1);
    GameManager* gm = GameManager::instance();
    run("wait 5");
    while (gm->TotalItemsRemaining() > 0)
        run("find 0");
    // The clock can only be set while the play still runs; once the end scene exists, its score is
    // already fixed.
    ASSERT_EQ(runningSceneName(), "GameScene") << "the check after the last find is still to come";
    gm->remainingTime = GetParam().secondsLeft;
    const int wrong = gm->wrongClicks;
    run("wait 2.5\nstate");
    ASSERT_EQ(runningSceneName(), "LevelEndScene");
    EXPECT_FALSE(gm->timeUp) << "a win stays a win";
    EXPECT_EQ(gm->remainingTime, GetParam().secondsLeft) << "the clock stopped at the switch";
    EXPECT_EQ(gm->wrongClicks, wrong);
    // The `state` command above adds an event of this kind, so the last one describes the game
    // after the switch.
    const auto states = harness->events().eventsOfKind("state");
    ASSERT_FALSE(states.empty());
    const engine::EventValue* timeUp = states.back().field("timeUp");
    ASSERT_NE(timeUp, nullptr);
    // `std::get` throws if the field holds another type than bool, so this also pins the field's
    // type.
    EXPECT_FALSE(std::get<bool>(*timeUp)) << "`state` reads the win";
    LevelEndScene* end = levelEnd(runningScene());
    ASSERT_NE(end, nullptr);
    const engine::Label* score = scoreLabel(end);
    ASSERT_NE(score, nullptr) << "a won level shows its score";
    EXPECT_EQ(score->string(), LevelEndScene::scoreText(GetParam().secondsLeft, wrong));
}

// Zero is the edge case: a play won with no seconds left must still count as won, and one further
// tick would take the clock below zero.
INSTANTIATE_TEST_SUITE_P(Clocks, WonPlayTest,
                         ::testing::Values(WinCase{"OnTheLastSecond", 0},
                                           WinCase{"WithTimeToSpare", 100}),
                         [](const ::testing::TestParamInfo<WinCase>& win) {
                             return std::string(win.param.name);
                         });

TEST_F(PlayTest, AHardPlayLeftAloneEndsAsTimeUpWithoutScoreOrNext) {
    startPlay(0, 1, 1);
    EXPECT_EQ(GameManager::instance()->remainingTime, 20);
    // Half a second after the 20 seconds have run out the play scene is still up; the end scene is
    // expected only by 23 seconds.
    run("wait 20.5");
    EXPECT_EQ(runningSceneName(), "GameScene");
    run("wait 2.5");
    EXPECT_EQ(runningSceneName(), "LevelEndScene");
    EXPECT_TRUE(GameManager::instance()->timeUp);
    LevelEndScene* end = levelEnd(runningScene());
    ASSERT_NE(end, nullptr);
    for (engine::Node* child : end->children()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) {
            // A time up does have a label of its own, for the found items, so the check is on the
            // text and not on the absence of labels.
            EXPECT_EQ(label->string().find("Total Score"), std::string::npos) << "no score";
        }
        if (auto* menu = dynamic_cast<engine::Menu*>(child)) {
            EXPECT_EQ(menu->childCount(), 2u) << "menu and restart only";
        }
    }
    screenshot("time-up");
}

// A time up after some finds.
struct TimeUpCase {
    const char* name;
    int difficulty;
    int finds;
};

class TimeUpCountTest : public testsupport::PlayFixture,
                        public ::testing::WithParamInterface<TimeUpCase> {};

// Takes the number of wanted items before the first find, since `TotalItemsRemaining` drops with
// each one, and compares the end label with that starting number. Two finds out of 8 would read "2
// of 8".
TEST_P(TimeUpCountTest, TheTimeUpSaysHowManyItemsWereFoundOfHowMany) {
    const TimeUpCase& c = GetParam();
    startPlay(0, c.difficulty, 1);
    GameManager* gm = GameManager::instance();
    const int drawn = gm->TotalItemsRemaining();
    run("wait 5");
    for (int i = 0; i < c.finds; ++i)
        run("find 0");
    ASSERT_EQ(gm->TotalItemsRemaining(), drawn - c.finds) << "each find takes one item";
    // A clock below zero ends the play as a time up within the next wait, which spares the easy
    // case its 240 seconds.
    gm->remainingTime = -1;
    run("wait 2.5");
    ASSERT_EQ(runningSceneName(), "LevelEndScene");
    ASSERT_TRUE(gm->timeUp);
    const LevelEndScene* end = levelEnd(runningScene());
    ASSERT_NE(end, nullptr);
    const engine::Label* found = scoreLabel(end);
    ASSERT_NE(found, nullptr) << "a time up shows how many items were found";
    EXPECT_EQ(found->string(),
              "Items Found:\t " + std::to_string(c.finds) + " of " + std::to_string(drawn));
    EXPECT_TRUE(found->isVisible());
    // Limited to one case, so that the two cases do not both take a screenshot under the same
    // name.
    if (c.finds == 2)
        screenshot("time-up-found");
}

INSTANTIATE_TEST_SUITE_P(Finds, TimeUpCountTest,
                         ::testing::Values(TimeUpCase{"NoneOnEasy", 0, 0},
                                           TimeUpCase{"TwoOnHard", 1, 2}),
                         testsupport::CaseName());

struct PenaltyCase {
    const char* name;
    int difficulty;
    int secondsPerMiss;
};

class WrongTapTest : public testsupport::PlayFixture,
                     public ::testing::WithParamInterface<PenaltyCase> {};

// Follows the scroll flag through three taps on bare picture. The flag is set when the play
// starts, so the first miss uses it up free of charge; the second is charged; the drag sets the
// flag again and the third is free.
TEST_P(WrongTapTest, CostsSecondsExceptRightAfterAScroll) {
    startPlay(0, GetParam().difficulty, 1);
    GameManager* gm = GameManager::instance();
    run("wait 5");
    // A spot of bare picture: the middle of the view, away from every item.
    engine::Vec2 bare(20, 600);
    // Read before both taps, so the exact comparison below holds only if no countdown tick falls
    // between them: on easy, 235 would have to become 232.
    const int before = gm->remainingTime;
    run("tap 20 600");
    EXPECT_EQ(gm->wrongClicks, 0) << "the scroll flag of the start spares the first miss";
    run("tap 20 600");
    EXPECT_EQ(gm->wrongClicks, 1);
    EXPECT_EQ(gm->remainingTime, before - GetParam().secondsPerMiss);
    EXPECT_TRUE(playLayer()->childByTag(GameScene::kWrongMarkTag)->isVisible());
    screenshot("wrong-mark");
    run("wait 0.4");
    EXPECT_FALSE(playLayer()->childByTag(GameScene::kWrongMarkTag)->isVisible());
    // A drag sets the scroll flag: the tap after it is not charged.
    run("drag 480 300 480 340 0.3\nwait 1\ntap 20 600");
    EXPECT_EQ(gm->wrongClicks, 1);
    (void)bare;
}

INSTANTIATE_TEST_SUITE_P(Cases, WrongTapTest,
                         ::testing::Values(PenaltyCase{"Easy", 0, 3}, PenaltyCase{"Hard", 1, 1}),
                         testsupport::CaseName());

// Compares the three word labels with the find list after each find, down to the empty list.
// `words` always returns one string per label, so equality also requires that the find list never
// holds more than three entries, although more items may remain to be found.
TEST_F(PlayTest, TheWordListFollowsTheFindsAndShrinksAtTheEnd) {
    startPlay(0, 1, 1);  // hard: half the items
    GameManager* gm = GameManager::instance();
    HudLayer* layer = hud();
    ASSERT_EQ(layer->wordLabels.size(), 3u);
    auto words = [&] {
        std::vector<std::string> w;
        for (auto* label : layer->wordLabels)
            w.push_back(label->string());
        return w;
    };
    auto expected = [&] {
        std::vector<std::string> w;
        // The label text is the frame name without its first two characters; `substr` throws on a
        // name shorter than that.
        for (const Item* item : gm->selectedLevel.findList)
            w.push_back(item->frameName.substr(2));
        // Labels without an entry must be blank, so a list of one word is expected as that word
        // and two empty strings.
        while (w.size() < 3)
            w.push_back("");
        return w;
    };
    EXPECT_EQ(words(), expected());
    run("wait 5");
    while (gm->TotalItemsRemaining() > 0) {
        run("find 0");
        EXPECT_EQ(words(), expected());
        auto* counter = dynamic_cast<engine::Label*>(layer->childByTag(HudLayer::kItemsLeftTag));
        EXPECT_EQ(counter->string(), std::to_string(gm->TotalItemsRemaining()));
    }
    EXPECT_EQ(words(), (std::vector<std::string>{"", "", ""}));
}

TEST_F(PlayTest, TheCountdownHoldsWhilePausedAndInTheBackground) {
    startPlay(0, 0, 1);
    GameManager* gm = GameManager::instance();
    // The extra 0.05 seconds puts the reading just past the third tick: 240 - 3 = 237.
    run("wait 3.05");
    EXPECT_EQ(gm->remainingTime, 237);
    playLayer()->paused = true;
    run("wait 10");
    EXPECT_EQ(gm->remainingTime, 237);
    playLayer()->paused = false;
    run("background\nwait 5\nforeground\nwait 1");
    // Only the one second after the return counts, not the five in the background: 237 - 1 = 236.
    EXPECT_EQ(gm->remainingTime, 236);
    auto* timer = dynamic_cast<engine::Label*>(hud()->childByTag(HudLayer::kTimerTag));
    // 3 * 60 + 57 is 237, so the label is expected to show one second more than `remainingTime`
    // holds at this point.
    EXPECT_EQ(timer->string(), "03 : 57");
}

TEST_F(PlayTest, RestartAndNextBuildAFreshPlayWithTheSameDifficultyAndMode) {
    // Reads no pixels: plays on the small surface.
    shutDownGame();
    // The fixture has already booted a game by now, so that one has to be shut down before this
    // boot.
    bootGame(smallSurface());
    startPlay(0, 1, 1);
    // Long enough for the 20 seconds of a hard play to run out and for the end scene to follow.
    run("wait 23");
    ASSERT_EQ(runningSceneName(), "LevelEndScene");
    GameManager* gm = GameManager::instance();
    // The handler is called directly, without a tap on its button, and gets null as its sender.
    levelEnd(runningScene())->restart(nullptr);
    run("wait 1.1");
    EXPECT_EQ(runningSceneName(), "GameScene");
    EXPECT_EQ(gm->difficulty, 1);
    EXPECT_EQ(gm->mode, 1);
    EXPECT_EQ(gm->remainingTime, 19) << "20 again, and the first tick of the new play";
    EXPECT_EQ(gm->wrongClicks, 0);
    EXPECT_FALSE(gm->timeUp);
    EXPECT_EQ(gm->selectedLevelIndex, 0);
    run("wait 23");
    ASSERT_EQ(runningSceneName(), "LevelEndScene");
    gm->timeUp = false;  // the next button exists after a won play; its handler is the same
    levelEnd(runningScene())->next(nullptr);
    run("wait 1.1");
    EXPECT_EQ(runningSceneName(), "GameScene");
    EXPECT_EQ(gm->selectedLevelIndex, 1);
    EXPECT_EQ(countEvents("analytics", "event", gm->selectedLevel.levelName), 1u);
    // One click sound each from `restart` and `next`.
    EXPECT_EQ(countEvents("audio", "file", "Click.mp3"), 2u);
}

// Needs no running game, as `scoreText` is static and works on its arguments alone: 100 * 100 - 2
// * 10 = 9980. The total is not held at zero: no time left and three wrong clicks give -30.
TEST(LevelEndScoreTest, IsRemainingTimesHundredLessTenPerWrongClick) {
    EXPECT_EQ(LevelEndScene::scoreText(100, 2), "Total Score:\t 9980\n Wrong Clicks: \t\t 2");
    EXPECT_EQ(LevelEndScene::scoreText(0, 3), "Total Score:\t -30\n Wrong Clicks: \t\t 3");
}

}  // namespace
