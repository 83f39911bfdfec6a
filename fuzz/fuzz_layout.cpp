// Feeds arbitrary bytes to the game's layout loader as a level's layout.plist, next to the
// small test level's real sprite sheets. Every item it places must have its picture, a whole
// position and a find list of at most three items drawn from the level's items. The editor's
// save of a layout that was read must give a property list: with no change, one that reads as
// the file did; with every item moved and the first deleted, one that still reads.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/io/PlistReader.h"
#include "fuzz/support/FuzzWorkspace.h"
#include "GameManager.h"
#include "Item.h"
#include "ItemLayoutExport.h"

namespace {

fuzzsupport::FuzzWorkspace& workspace() {
    static fuzzsupport::FuzzWorkspace& ws = []() -> fuzzsupport::FuzzWorkspace& {
        auto& made = fuzzsupport::FuzzWorkspace::instance(true);
        for (const char* file : {"atlas.png", "find.plist", "list.plist"}) {
            made.copyIn(std::string("tests/fixtures/game/levels/a1/") + file,
                        std::string("levels/a1/") + file);
        }
        return made;
    }();
    return ws;
}

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    workspace();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    workspace().write("levels/a1/layout.plist", data, size);
    GameManager* gm = GameManager::instance();
    gm->reset();
    gm->findDivisor = 2.9f;
    gm->selectedLevel.originalItemsFile = "levels/a1/list.plist";
    gm->selectedLevel.findItemsFile = "levels/a1/find.plist";
    gm->selectedLevel.coordinatesFile = "levels/a1/layout.plist";
    gm->LoadLevelItems();
    const Level& level = gm->selectedLevel;
    for (const Item* item : level.itemList) {
        if (!item->spriteFrame()) {
            fault("an item was placed without its picture");
        }
        const float x = item->position().x;
        const float y = item->position().y;
        if (!std::isfinite(x) || !std::isfinite(y) || x != std::trunc(x) || y != std::trunc(y)) {
            fault("an item was placed off the whole design units");
        }
    }
    if (level.findList.size() > 3) {
        fault("the find list holds more than three items");
    }
    for (const Item* item : level.findList) {
        if (std::find(level.itemList.begin(), level.itemList.end(), item) == level.itemList.end()) {
            fault("the find list names an item the level does not have");
        }
    }
    if (gm->layoutReport.wasRead()) {
        std::vector<ItemLayoutExport::Entry> loaded;
        for (const Item* item : level.itemList) {
            loaded.push_back(ItemLayoutExport::entryFor(*item));
        }
        std::string problem;
        const std::optional<std::string> unchanged =
            ItemLayoutExport::editedText(gm->layoutReport, loaded, loaded, &problem);
        const engine::PlistResult reread =
            unchanged ? engine::PlistReader::parse(*unchanged, "saved") : engine::PlistResult();
        if (!unchanged || !reread.ok() || !(reread.value == gm->layoutReport.tree)) {
            fault("a save with no change does not read as the layout did");
        }
        std::vector<ItemLayoutExport::Entry> edited(loaded.begin() + (loaded.empty() ? 0 : 1),
                                                    loaded.end());
        for (ItemLayoutExport::Entry& entry : edited) {
            entry.x += 1.5f;
            entry.scale *= 2;
        }
        const std::optional<std::string> changed =
            ItemLayoutExport::editedText(gm->layoutReport, loaded, edited, &problem);
        if (!changed || !engine::PlistReader::parse(*changed, "saved").ok()) {
            fault("a save with changes does not read");
        }
    }
    gm->reset();
    engine::AutoreleasePool::instance().drain();
    return 0;
}
