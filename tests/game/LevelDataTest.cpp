/*
 * Checks how wins are recorded and read back as best scores and stars, and which level of a
 * catalogue comes before a given one. Wins go through the KeyValueStore singleton, which outlives
 * a single test, so the fixture resets it on both sides of each one. Difficulty 0 is easy and 1 is
 * hard throughout, and levels are told apart by their code.
 */
#include "LevelData.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/io/KeyValueStore.h"

namespace {

Level levelCoded(const std::string& code, const std::string& name = "") {
    Level level;
    level.levelCode = code;
    level.levelName = name;
    return level;
}

// The progress store in memory, empty at the start of each test.
class LevelDataTest : public ::testing::Test {
protected:
    void SetUp() override { engine::KeyValueStore::instance().reset(); }
    void TearDown() override { engine::KeyValueStore::instance().reset(); }
};

TEST_F(LevelDataTest, EachDifficultyKeepsItsOwnBestScore) {
    struct Win {
        int difficulty, score;
    };
    struct Case {
        const char* name;
        std::vector<Win> wins;
        std::optional<int> bestEasy, bestHard;
    };
    const Case cases[] = {
        {"never won", {}, std::nullopt, std::nullopt},
        {"a better win replaces the best", {{0, 3000}, {0, 5000}}, 5000, std::nullopt},
        {"a worse win keeps it", {{0, 5000}, {0, 3000}}, 5000, std::nullopt},
        {"a win on hard leaves easy unwon", {{1, 800}}, std::nullopt, 800},
        {"both kept apart", {{1, 800}, {0, 100}, {1, 200}}, 100, 800},
        {"a win scored below zero is still a win", {{0, -40}}, -40, std::nullopt},
        {"a difficulty that is neither is not recorded", {{2, 900}}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture resets the store between tests, not between cases, so without this a win of
        // the case before would still count.
        engine::KeyValueStore::instance().reset();
        const Level level = levelCoded("kitchen");
        for (const Win& win : c.wins)
            LevelData::recordWin(level, win.difficulty, win.score);
        EXPECT_EQ(LevelData::bestScore(level, 0), c.bestEasy);
        EXPECT_EQ(LevelData::bestScore(level, 1), c.bestHard);
        // The optionals are tested for holding a value, not for a value above zero, so the best of
        // -40 still expects a won level.
        EXPECT_EQ(LevelData::isWon(level), c.bestEasy || c.bestHard);
        // This code begins with the one that was won, so keys matched by prefix would show up
        // here.
        EXPECT_FALSE(LevelData::isWon(levelCoded("kitchen2"))) << "another code is apart";
    }
}

// Each limit is tested at its exact score and one point below. Half of the time points gives 3
// stars (12000 of 24000, 1000 of 2000), a quarter gives 2 (6000, 500), and a win below that, even
// at -50, gives 1.
TEST_F(LevelDataTest, StarsComeFromTheShareOfTheWholeTimeLeft) {
    struct Case {
        int difficulty, score, stars;
    };
    // Easy: 240 s, 24000 points of time; hard: 20 s, 2000 points.
    const Case cases[] = {
        {0, 24000, 3}, {0, 12000, 3}, {0, 11999, 2}, {0, 6000, 2}, {0, 5999, 1},
        {0, -50, 1},   {1, 1000, 3},  {1, 999, 2},   {1, 500, 2},  {1, 499, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << ", " << c.score);
        EXPECT_EQ(LevelData::starsFor(c.score, c.difficulty), c.stars);
    }
}

// The better win comes first: 600 of 2000 is 30 percent, so 2 stars, then 100 of 24000 gives 1.
// Showing the latest win instead of the best would give 1.
TEST_F(LevelDataTest, ALevelShowsTheMostStarsOfItsWins) {
    const Level level = levelCoded("kitchen");
    EXPECT_EQ(LevelData::bestStars(level), 0) << "never won";
    LevelData::recordWin(level, 1, 600);  // 2 on hard
    LevelData::recordWin(level, 0, 100);  // 1 on easy
    EXPECT_EQ(LevelData::bestStars(level), 2);
}

TEST_F(LevelDataTest, TheLevelBeforeIsTheOneWhoseNextButtonLeadsHereWithoutWrapping) {
    Category first, empty, third;
    first.levels = {levelCoded("a", "A"), levelCoded("b", "B")};
    third.levels = {levelCoded("c", "C"), levelCoded("d", "D")};
    const std::vector<Category> catalogue = {first, empty, third};
    struct Case {
        int category, index;
        const char* before;  // "" for none
    };
    const Case cases[] = {
        {0, 1, "A"}, {2, 1, "C"}, {2, 0, "B"},  // past the empty category
        {0, 0, ""},                             // the first level of all
        {1, 0, "B"}, {3, 0, ""},                // no such category
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "category " << c.category << ", level " << c.index);
        const Level* before = LevelData::levelBefore(catalogue, c.category, c.index);
        // A null result is compared as an empty name, which no level in this catalogue has.
        EXPECT_EQ(before ? before->levelName : "", c.before);
    }
}

TEST_F(LevelDataTest, TheLevelsOwnKeyHoldsTheDifficultiesItWasWonAt) {
    const Level a = levelCoded("a");
    EXPECT_FALSE(LevelData::isWon(a));
    LevelData::recordWin(a, 0, 100);
    EXPECT_TRUE(LevelData::isWon(a));
    EXPECT_EQ(engine::KeyValueStore::instance().getInteger("a"), LevelData::kWonEasy)
        << "the level's own key holds which difficulties it was won at";
    // The second win must add its flag to the same integer, not replace the first.
    LevelData::recordWin(a, 1, 100);
    EXPECT_EQ(engine::KeyValueStore::instance().getInteger("a"),
              LevelData::kWonEasy | LevelData::kWonHard);
}

}  // namespace
