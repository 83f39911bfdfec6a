/*
 * Starts a play directly by filling in the shared GameManager and then replacing the running
 * scene. The numbers are checked in stages, difficulty and mode first, then category, then level,
 * and the first failure returns before the selection changes. The scene is created last, when
 * level, difficulty and mode are all set.
 */
#include "StartOptions.h"

#include "engine/Stage.h"
#include "GameManager.h"
#include "GameScene.h"

namespace {

// Loads the catalogue and selects a level as the level selection would.
bool selectLevel(int category, int level, std::string* error) {
    GameManager* gm = GameManager::instance();
    // Loaded before the tests below, which count its categories and levels.
    gm->LoadCategoryListFromFile();
    if (category < 0 || category >= static_cast<int>(gm->categories.size())) {
        *error = "there is no category " + std::to_string(category) + " (the catalogue has " +
                 std::to_string(gm->categories.size()) + ")";
        return false;
    }
    // The category indexes the list here, so its own range test has to come first.
    const int levels = static_cast<int>(gm->categories[category].levels.size());
    if (level < 0 || level >= levels) {
        *error = "category " + std::to_string(category) + " has no level " + std::to_string(level) +
                 " (it has " + std::to_string(levels) + ")";
        return false;
    }
    gm->SetSelectedCategory(category);
    gm->SetSelectedLevelIndex(level);
    return true;
}

}  // namespace

bool applyStartOptions(const StartOptions& options, std::string* error) {
    // Without a play request nothing is touched, not even the catalogue, and the call still
    // succeeds.
    if (options.play) {
        const auto [category, level, difficulty, mode] = *options.play;
        if (difficulty < 0 || difficulty > 1 || mode < 0 || mode > 1) {
            *error = "--play: difficulty is 0 (easy) or 1 (hard), mode 0 (picture) or 1 (word)";
            return false;
        }
        if (!selectLevel(category, level, error))
            return false;
        GameManager* gm = GameManager::instance();
        gm->difficulty = difficulty;
        gm->findDivisor = difficulty == 0 ? 1.0f : 2.0f;
        gm->mode = mode;
        engine::Stage::instance()->replaceScene(GameScene::createScene());
    }
    return true;
}
