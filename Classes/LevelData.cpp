/*
 * Keeps the player's wins and best scores in the engine's key-value store, and works out from them
 * which levels are open and how many stars they show. recordWin writes both values; isWon,
 * bestScore and bestStars ask the store afresh instead of the `progress` copies that loadProgress
 * fills, so a new win counts at once. A best score is believed only when the win bit for its
 * difficulty is set.
 */
#include "LevelData.h"

#include <algorithm>
#include <string>

#include "engine/io/KeyValueStore.h"
#include "GameManager.h"

namespace {

constexpr int kDifficulties = 2;

bool isDifficulty(int difficulty) {
    return difficulty >= 0 && difficulty < kDifficulties;
}

std::string bestScoreKey(const Level& level, int difficulty) {
    return level.levelCode + (difficulty == 0 ? ".best.easy" : ".best.hard");
}

int64_t storedProgress(const Level& level) {
    return engine::KeyValueStore::instance().getInteger(level.levelCode, 0);
}

int wonFlag(int difficulty) {
    return difficulty == 0 ? LevelData::kWonEasy : LevelData::kWonHard;
}

}  // namespace

void LevelData::loadProgress() {
    GameManager* gm = GameManager::instance();
    levels = gm->GetSelectedCategory().levels;
    levelCount = static_cast<int>(levels.size());
    for (Level& level : levels) {
        level.progress = static_cast<int>(storedProgress(level));
        if (!level.locked)
            continue;
        // The level before may belong to another category, so it is looked up in the manager's
        // list. Opening a level changes only the copy held in `levels`.
        const Level* before =
            levelBefore(gm->categories, gm->selectedCategoryIndex, level.levelIndex);
        if (before && isWon(*before))
            level.locked = false;
    }
}

void LevelData::saveProgress(Level level, int value) {
    engine::KeyValueStore::instance().setInteger(level.levelCode, value);
}

void LevelData::recordWin(const Level& level, int difficulty, int score) {
    if (!isDifficulty(difficulty))
        return;
    auto& store = engine::KeyValueStore::instance();
    // Read before the win bit is set below: a first win then finds no best, and its score is
    // stored even when it is zero or negative.
    const std::optional<int> best = bestScore(level, difficulty);
    if (!best || score > *best)
        store.setInteger(bestScoreKey(level, difficulty), score);
    // The OR keeps the other difficulty's bit: 1 for an easy win becomes 3 after a hard one.
    store.setInteger(level.levelCode, storedProgress(level) | wonFlag(difficulty));
}

bool LevelData::isWon(const Level& level) {
    return (storedProgress(level) & (kWonEasy | kWonHard)) != 0;
}

std::optional<int> LevelData::bestScore(const Level& level, int difficulty) {
    if (!isDifficulty(difficulty) || (storedProgress(level) & wonFlag(difficulty)) == 0)
        return std::nullopt;
    return static_cast<int>(
        engine::KeyValueStore::instance().getInteger(bestScoreKey(level, difficulty), 0));
}

int LevelData::starsFor(int score, int difficulty) {
    // For 120 seconds the whole is 12000: 6000 points give 3 stars, 3000 give 2 and 2999 give 1.
    // Multiplying the score avoids the rounding of a division.
    const int whole = GameManager::PlaySeconds(difficulty) * 100;
    if (score * 2 >= whole)
        return 3;
    return score * 4 >= whole ? 2 : 1;
}

int LevelData::bestStars(const Level& level) {
    int stars = 0;
    for (int difficulty = 0; difficulty < kDifficulties; ++difficulty) {
        if (const std::optional<int> best = bestScore(level, difficulty))
            stars = std::max(stars, starsFor(*best, difficulty));
    }
    return stars;
}

const Level* LevelData::levelBefore(const std::vector<Category>& categories, int category,
                                    int index) {
    if (category < 0 || category >= static_cast<int>(categories.size()))
        return nullptr;
    const auto& levels = categories[category].levels;
    // Index 0 has nothing before it here and goes on to the earlier categories, skipping empty
    // ones.
    if (index > 0 && index <= static_cast<int>(levels.size()))
        return &levels[index - 1];
    for (int c = category - 1; c >= 0; --c) {
        if (!categories[c].levels.empty())
            return &categories[c].levels.back();
    }
    return nullptr;
}
