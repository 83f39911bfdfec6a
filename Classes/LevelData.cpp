#include "LevelData.h"

#include "engine/io/KeyValueStore.h"
#include "GameManager.h"

void LevelData::loadProgress() {
    levels = GameManager::instance()->GetSelectedCategory().levels;
    levelCount = static_cast<int>(levels.size());
    auto& store = engine::KeyValueStore::instance();
    for (Level& level : levels) {
        level.progress = static_cast<int>(store.getInteger(level.levelCode, 0));
    }
}

void LevelData::saveProgress(Level level, int value) {
    engine::KeyValueStore::instance().setInteger(level.levelCode, value);
}
