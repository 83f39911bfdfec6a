#include "GameScriptCommands.h"

#include <charconv>
#include <cstdlib>
#include <string>
#include <vector>

#include "GameManager.h"
#include "Item.h"
#include "engine/Stage.h"
#include "engine/base/EventLog.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRunner.h"

namespace {

// A float as the double that reads the same (2.9f as 2.9, not 2.9000000953674316).
double asShortestDouble(float value) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    *end = '\0';
    return std::strtod(text, nullptr);
}

void recordState() {
    GameManager* gm = GameManager::instance();
    const Level& level = gm->selectedLevel;
    std::vector<std::string> findList;
    for (const Item* item : level.findList) findList.push_back(item->frameName);
    engine::EventFields fields = {
        {"scene", engine::Harness::sceneName(engine::Stage::instance()->runningScene())},
        {"categories", static_cast<int64_t>(gm->categories.size())},
        {"categoryIndex", static_cast<int64_t>(gm->selectedCategoryIndex)},
        {"levelIndex", static_cast<int64_t>(gm->selectedLevelIndex)},
        {"levelName", level.levelName},
        {"locked", level.locked},
        {"difficulty", static_cast<int64_t>(gm->difficulty)},
        {"mode", static_cast<int64_t>(gm->mode)},
        {"findDivisor", asShortestDouble(gm->findDivisor)},
        {"remainingTime", static_cast<int64_t>(gm->remainingTime)},
        {"wrongClicks", static_cast<int64_t>(gm->wrongClicks)},
        {"timeUp", gm->timeUp},
        {"soundOn", gm->soundOn},
        {"musicOn", gm->musicOn},
        {"findList", findList},
        {"waiting", static_cast<int64_t>(level.waitingItems.size())},
        {"items", static_cast<int64_t>(level.itemList.size())},
    };
    engine::EventLog::record("state", std::move(fields));
}

}  // namespace

void addGameScriptCommands(engine::ScriptRunner& runner) {
    runner.addCommand("state", engine::ScriptRunner::Command{0, 0, 0, [](const auto&, std::string*) {
                                                                 recordState();
                                                                 return true;
                                                             }});
}
