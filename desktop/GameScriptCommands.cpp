/*
 * Adds two commands to a script runner. One asks an ItemSpotter where an entry of the find list
 * can be tapped and feeds drags, frames and a tap to the harness; the other gathers the game
 * manager's fields and the scene on the stage into one logged event. Both look up the game's
 * singletons when the command runs, so nothing is kept between calls. The harness is captured by
 * reference and must live as long as the runner can run the commands.
 */
#include "GameScriptCommands.h"

#include <charconv>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/base/EventLog.h"
#include "engine/base/FloatText.h"
#include "engine/fx/Transition.h"
#include "engine/scene/Scene.h"
#include "engine/Stage.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRunner.h"
#include "GameManager.h"
#include "GameScene.h"
#include "Item.h"
#include "ItemSpotter.h"

namespace {

// A float as the double that reads the same (2.9f as 2.9, not 2.9000000953674316).
double asShortestDouble(float value) {
    // Goes through text: the float is written in its short form, and those characters, up to
    // written.ptr, are read again as a double. A plain cast would carry the float's rounding error
    // along.
    char text[32];
    const auto written = engine::FloatText::write(text, text + sizeof text, value);
    double read = 0;
    engine::FloatText::parse(text, written.ptr, read);
    return read;
}

// Taps entry `index` of the find list where it is drawn; first pans the
// picture, as a player would, until the item can be tapped.
bool findEntry(engine::Harness& harness, size_t index, std::string* error) {
    const std::optional<ItemSpotter> spotter = ItemSpotter::ofRunningPlay();
    if (!spotter) {
        *error = "no play is running";
        return false;
    }
    // Null when index reaches the list's size: with 5 entries, 4 is the last that works.
    const Item* item = ItemSpotter::entry(index);
    if (!item) {
        *error = "the find list has " +
                 std::to_string(GameManager::instance()->selectedLevel.findList.size()) +
                 " entries";
        return false;
    }
    // Empty when the item's centre is out of view, but also when buttons cover every point tried,
    // so the loop below drags in both cases.
    std::optional<engine::Vec2> target = spotter->tapPoint(*item);
    // One drag goes no further than the margin of the view, so a distant item takes several. The
    // limit ends the loop for an item that the scroll range keeps out of reach.
    for (int drag = 0; drag < ItemSpotter::kMaxDrags && !target; ++drag) {
        const ItemSpotter::Drag move = spotter->dragTowards(*item);
        harness.drag(move.from, move.to, ItemSpotter::kDragSeconds);
        // The picture can move on after the finger lifts, and a point taken meanwhile would be
        // stale by the time of the tap. The 600 frames bound the wait.
        for (int frame = 0; frame < 600 && spotter->isMoving(); ++frame)
            harness.runFrame();
        target = spotter->tapPoint(*item);
    }
    if (!target) {
        *error = "the item cannot be brought into view";
        return false;
    }
    harness.tap(*target);
    return true;
}

// Every node of the tree under `node`.
void collectNodes(const engine::Node* node, std::unordered_set<const engine::Node*>& nodes) {
    // Null is accepted, so callers can pass a scene pointer without testing it first.
    if (!node)
        return;
    nodes.insert(node);
    for (const engine::Node* child : node->children())
        collectNodes(child, nodes);
}

void recordState() {
    GameManager* gm = GameManager::instance();
    const Level& level = gm->selectedLevel;
    // Once the scene that showed the level's items is gone (the play or the
    // editor left) the lists still name them, but the items are gone: only
    // those still on the stage are read.
    std::unordered_set<const engine::Node*> shown;
    engine::Scene* running = engine::Stage::instance()->runningScene();
    collectNodes(running, shown);
    // During a transition the running scene is the transition itself, so the two scenes it joins
    // are walked as well. The set absorbs a node met twice.
    if (const auto* transition = dynamic_cast<const engine::Transition*>(running)) {
        collectNodes(transition->incomingScene(), shown);
        collectNodes(transition->outgoingScene(), shown);
    }
    std::vector<std::string> findList;
    for (const Item* item : level.findList) {
        // The lookup uses only the pointer's value, and frameName is read after it succeeds; the
        // other order would read an item that is gone. The recorded list can thus be shorter than
        // the level's.
        if (shown.count(item))
            findList.push_back(item->frameName);
    }
    // The waiting and items counts are plain list sizes, not filtered by what is on the stage, so
    // they can stay above zero when findList comes out empty.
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
    if (const std::optional<ItemSpotter> spotter = ItemSpotter::ofRunningPlay()) {
        fields.emplace_back("paused", spotter->playLayer().paused);
        fields.emplace_back("scrolldetected", static_cast<int64_t>(GameScene::scrolldetected));
    }
    engine::EventLog::record("state", std::move(fields));
}

}  // namespace

void addGameScriptCommands(engine::ScriptRunner& runner, engine::Harness& harness) {
    runner.addCommand("find",
                      engine::ScriptRunner::Command{
                          1, 1, 1, [&harness](const auto& line, std::string* error) {
                              const double k = *engine::Script::number(line, 0);
                              // The cast drops a fraction: 2.5 becomes 2, differs from k and is
                              // refused. The sign is tested first, so no negative value reaches
                              // the cast.
                              if (k < 0 || k != static_cast<double>(static_cast<size_t>(k))) {
                                  *error = "the entry is a whole number from 0";
                                  return false;
                              }
                              return findEntry(harness, static_cast<size_t>(k), error);
                          }});
    runner.addCommand("state",
                      engine::ScriptRunner::Command{0, 0, 0, [](const auto&, std::string*) {
                                                        recordState();
                                                        return true;
                                                    }});
}
