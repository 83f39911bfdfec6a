// The autoplay on the real game, headless: it walks the menus from the splash
// with real touches, plays levels to their end and moves on.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Autoplay.h"
#include "engine/Stage.h"
#include "GameManager.h"
#include "tests/support/PlayFixture.h"

namespace {

constexpr unsigned kSeed = 7;

// Reads no pixels: plays on the small surface.
class AutoplayTest : public testsupport::PlayFixture {
protected:
    AutoplayTest() : PlayFixture(smallSurface()) {}

    // The autoplay's log lines, without the "Autoplay: " in front.
    std::vector<std::string> steps() const {
        std::vector<std::string> lines;
        const std::string prefix = "Autoplay: ";
        for (const auto& e : harness->events().eventsOfKind("log")) {
            const std::string text = e.text("text");
            if (text.rfind(prefix, 0) == 0)
                lines.push_back(text.substr(prefix.size()));
        }
        return lines;
    }
    // The autoplay's steps that start with `start`.
    std::vector<std::string> stepsStarting(const std::string& start) const {
        std::vector<std::string> found;
        for (const std::string& step : steps()) {
            if (step.rfind(start, 0) == 0)
                found.push_back(step);
        }
        return found;
    }
    size_t sounds(const std::string& file) const { return countEvents("audio", "file", file); }

    // Runs the game in steps of half a second of virtual time, at most
    // `seconds`, until `done`; `eachPlay` is called once as each new play has
    // begun (before the autoplay's first find in it, which waits for the intro pan).
    void runUntil(const Autoplay& autoplay, double seconds, const std::function<bool()>& done,
                  const std::function<void()>& eachPlay = nullptr) {
        int plays = autoplay.tally().plays;
        for (double t = 0; t < seconds && !done(); t += 0.5) {
            harness->advance(0.5);
            if (autoplay.tally().plays != plays) {
                plays = autoplay.tally().plays;
                if (eachPlay)
                    eachPlay();
            }
        }
    }
};

TEST_F(AutoplayTest, PlaysTheRealGameFromTheSplashLevelAfterLevel) {
    Autoplay autoplay(kSeed);
    autoplay.start();
    std::set<std::string> levels;
    runUntil(autoplay, 180, [&] {
        levels.clear();
        for (const std::string& play : stepsStarting("playing ")) {
            levels.insert(play.substr(8, play.find(" (") - 8));  // after "playing "
        }
        return autoplay.tally().levelEnds >= 2 && levels.size() >= 2;
    });
    const Autoplay::Tally& tally = autoplay.tally();
    SCOPED_TRACE(autoplay.summary());

    // The way in, by taps on the real buttons.
    const std::vector<std::string> all = steps();
    ASSERT_GE(all.size(), 6u);
    EXPECT_EQ(all[0], "on");
    EXPECT_EQ(all[1].rfind("tap PlayButton.png at ", 0), 0u) << all[1];
    EXPECT_EQ(all[2].rfind("choose level Kitchen at ", 0), 0u) << all[2];
    EXPECT_EQ(all[3].rfind("tap easy.png at ", 0), 0u) << all[3];
    EXPECT_EQ(all[4].rfind("tap picture.png at ", 0), 0u) << all[4];
    EXPECT_EQ(all[5], "playing Kitchen (category 0, level 0), easy, picture mode");

    // Two levels played to their end, one after the other.
    EXPECT_GE(countEvents("scene", "name", "LevelEndScene"), 2u);
    EXPECT_GE(tally.levelEnds, 2);
    EXPECT_GE(levels.size(), 2u);
    EXPECT_TRUE(levels.count("Living Room")) << "next level after the kitchen";
    const std::vector<std::string> wins = stepsStarting("won Kitchen ");
    ASSERT_EQ(wins.size(), 1u);
    EXPECT_NE(wins[0].find("; next level"), std::string::npos) << wins[0];

    // Every find the autoplay made was a real find (a drag that ends on a
    // wanted item finds it too); its misses are wrong taps unless a drag came
    // just before.
    EXPECT_GT(tally.finds, 20);
    EXPECT_GE(static_cast<int>(sounds("correct.mp3")), tally.finds);
    EXPECT_LE(static_cast<int>(sounds("correct.mp3")), tally.finds + tally.pans);
    EXPECT_LE(static_cast<int>(sounds("wrong.mp3")), tally.misses);
    EXPECT_GE(tally.misses, tally.finds / Autoplay::kMostFindsBeforeAMiss) << "a miss now and then";
    EXPECT_GE(tally.hints, tally.finds / Autoplay::kMostFindsBeforeAHint - 1)
        << "a hint now and then (the button may be busy once)";
    EXPECT_GE(tally.hints, 1);
    EXPECT_GE(tally.pans, 1) << "the picture's top strip needs a drag";
    EXPECT_EQ(tally.hints, static_cast<int>(stepsStarting("tap Hint.png").size()));
    EXPECT_THAT(stepsStarting("no open level"), ::testing::IsEmpty());

    // At a person's pace: no two finds within a second.
    const auto logs = harness->events().eventsOfKind("log");
    double last = -10;
    for (const auto& e : logs) {
        if (e.text("text").rfind("Autoplay: find ", 0) != 0)
            continue;
        EXPECT_GE(e.t - last, 1.0) << e.text("text");
        last = e.t;
    }
}

TEST_F(AutoplayTest, RestartsAfterATimeUpAndWalksTheMenusAfterASecondOne) {
    startPlay(0, 1, 0);  // hard, picture
    Autoplay autoplay(kSeed);
    autoplay.start();
    GameManager* gm = GameManager::instance();
    // Each play has three seconds left: the time runs out before the level is done.
    runUntil(
        autoplay, 60,
        [&] {
            return !stepsStarting("playing ").empty() && autoplay.tally().timeUps >= 2 &&
                   stepsStarting("playing ").size() >= 3;
        },
        [&] {
            if (autoplay.tally().timeUps < 2)
                gm->remainingTime = 3;
        });
    EXPECT_EQ(autoplay.tally().timeUps, 2);
    const std::vector<std::string> ends = stepsStarting("time up on ");
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0], "time up on Kitchen; restart");
    EXPECT_EQ(ends[1], "time up on Kitchen; back to the main menu");
    const std::vector<std::string> plays = stepsStarting("playing ");
    ASSERT_GE(plays.size(), 3u);
    EXPECT_EQ(plays[0], "playing Kitchen (category 0, level 0), hard, picture mode");
    EXPECT_EQ(plays[1], plays[0]) << "restart: the same level with the same choices";
    // Through the main menu and the level selection to the same level, easy this time.
    EXPECT_EQ(plays[2], "playing Kitchen (category 0, level 0), easy, picture mode");
    EXPECT_EQ(stepsStarting("tap RestartBtn.png").size(), 1u);
    EXPECT_EQ(stepsStarting("tap LevelCompleteMenuBtn.png").size(), 1u);
    EXPECT_EQ(stepsStarting("tap PlayButton.png").size(), 1u);
}

// Each level asks for one item only, so that plays are short.
void askForOneItem() {
    Level& level = GameManager::instance()->selectedLevel;
    level.waitingItems.clear();
    if (level.findList.size() > 1)
        level.findList.erase(level.findList.begin() + 1, level.findList.end());
}

TEST_F(AutoplayTest, GoesOnWithTheNextLevelAndAfterFourWinsWalksTheMenusWithTheNextChoices) {
    Autoplay autoplay(kSeed);
    autoplay.start();
    runUntil(
        autoplay, 120, [&] { return stepsStarting("playing ").size() >= 5; }, askForOneItem);
    const std::vector<std::string> plays = stepsStarting("playing ");
    ASSERT_EQ(plays.size(), 5u) << autoplay.summary();
    const char* expected[] = {
        "playing Kitchen (category 0, level 0), easy, picture mode",
        "playing Living Room (category 0, level 1), easy, picture mode",
        "playing Bedroom (category 0, level 2), easy, picture mode",
        "playing Bathroom (category 0, level 3), easy, picture mode",
        // Through the menus to the level after, with the second of the four choices.
        "playing Attic (category 0, level 4), hard, picture mode",
    };
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(plays[i], expected[i]) << i;
    EXPECT_EQ(autoplay.tally().wins, 4);
    EXPECT_EQ(stepsStarting("tap NextLevelBtn.png").size(), 3u);
    EXPECT_EQ(stepsStarting("tap LevelCompleteMenuBtn.png").size(), 1u);
    EXPECT_EQ(stepsStarting("tap PlayButton.png").size(), 2u);
    EXPECT_EQ(stepsStarting("tap hard.png").size(), 1u);
}

TEST_F(AutoplayTest, NextLevelTakesItWhereTheMenusCannotThroughALockedLevelIntoTheNextCategory) {
    startPlay(5, 0, 1);  // Library, easy, word
    Autoplay autoplay(kSeed);
    autoplay.start();
    runUntil(
        autoplay, 120, [&] { return stepsStarting("playing ").size() >= 5; }, askForOneItem);
    const std::vector<std::string> plays = stepsStarting("playing ");
    ASSERT_EQ(plays.size(), 5u) << autoplay.summary();
    const char* expected[] = {
        "playing Library (category 0, level 5), easy, word mode",
        "playing Workshop (category 0, level 6), easy, word mode",
        "playing Toy Room (category 0, level 7), easy, word mode",
        // Next level takes the locked level, which the level selection would refuse.
        "playing Music Room (category 0, level 8), easy, word mode",
        // The fourth win: no level of the first category is left to walk the
        // menus to, so next level goes on into the second category.
        "playing Garden (category 1, level 0), easy, word mode",
    };
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(plays[i], expected[i]) << i;
    EXPECT_EQ(stepsStarting("tap NextLevelBtn.png").size(), 4u);
    EXPECT_THAT(stepsStarting("tap LevelCompleteMenuBtn.png"), ::testing::IsEmpty());
}

}  // namespace
