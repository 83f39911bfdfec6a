#pragma once

#include <vector>

#include "Level.h"

// One integer of progress per level, kept in the engine's key-value store
// under the level's code. No screen uses it.
class LevelData {
public:
    // Copies the selected category's levels into `levels`, each with the
    // value stored under its code (0 when none).
    void loadProgress();
    // Stores `value` under the level's code, replacing an earlier one.
    void saveProgress(Level level, int value);

    std::vector<Level> levels;
    int levelCount = 0;
};
