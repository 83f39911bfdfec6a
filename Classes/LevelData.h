#pragma once

#include <optional>
#include <vector>

#include "Category.h"
#include "Level.h"

// The player's progress, kept in the engine's key-value store (saved atomically; a damaged
// file is a fresh start, kept aside): under each level's code one integer, the difficulties
// the level was won at (bit 0 easy, bit 1 hard); beside it, under "<code>.best.easy" and
// "<code>.best.hard", the best score won at each.
class LevelData {
public:
    static constexpr int kWonEasy = 1;
    static constexpr int kWonHard = 2;

    // Copies the selected category's levels into `levels`, each with the value stored under
    // its code (0 when none); a locked level whose level before it was won is opened.
    void loadProgress();
    // Stores `value` under the level's code, replacing an earlier one.
    void saveProgress(Level level, int value);

    // A win of `level` at `difficulty` (0 easy, 1 hard) with `score`: marks the level won
    // there and keeps the higher of `score` and the best score stored for that difficulty.
    static void recordWin(const Level& level, int difficulty, int score);
    // Whether the level was won at any difficulty.
    static bool isWon(const Level& level);
    // The best score won at `difficulty`, or nothing when the level was never won there.
    static std::optional<int> bestScore(const Level& level, int difficulty);
    // The stars a win at `difficulty` earns: 3 when the score is at least half of the
    // difficulty's whole time in points (seconds x 100), 2 from a quarter, else 1.
    static int starsFor(int score, int difficulty);
    // The most stars of the level's wins; 0 when it was never won.
    static int bestStars(const Level& level);
    // The level whose win opens level `index` of category `category`: the one before it in
    // its category, or for a first level the last level of the nearest category before that
    // has levels; null for the first level of the first such category.
    static const Level* levelBefore(const std::vector<Category>& categories, int category,
                                    int index);

    std::vector<Level> levels;
    int levelCount = 0;
};
