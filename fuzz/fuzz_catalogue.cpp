// Feeds arbitrary bytes to the game's catalogue loader as LevelListFile.plist. Whatever it
// loads must be consistent: levels numbered by their place, and every category and level
// selectable, with the selection moving on and wrapping as the menus do.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/support/FuzzWorkspace.h"
#include "GameManager.h"

namespace {

[[noreturn]] void fault(const char* what, size_t category, size_t level) {
    std::fprintf(stderr, "%s (category %zu, level %zu)\n", what, category, level);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::FuzzWorkspace::instance(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzsupport::FuzzWorkspace& workspace = fuzzsupport::FuzzWorkspace::instance(true);
    workspace.write("LevelListFile.plist", data, size);
    GameManager* gm = GameManager::instance();
    gm->reset();
    gm->LoadCategoryListFromFile();
    size_t levels = 0;
    for (size_t c = 0; c < gm->categories.size(); ++c) {
        gm->SetSelectedCategory(static_cast<int>(c));
        const Category& category = gm->categories[c];
        for (size_t l = 0; l < category.levels.size(); ++l) {
            if (category.levels[l].levelIndex != static_cast<int>(l)) {
                fault("a level is not numbered by its place", c, l);
            }
            gm->SetSelectedLevelIndex(static_cast<int>(l));
            if (gm->selectedLevelIndex != static_cast<int>(l) ||
                gm->GetSelectedLevel().levelName != category.levels[l].levelName) {
                fault("a level cannot be selected", c, l);
            }
            ++levels;
        }
    }
    if (levels > 0) {
        gm->SetSelectedCategory(0);
        for (size_t step = 0; step <= levels; ++step) {
            gm->SelectNextLevel();
            const int selected = gm->selectedCategoryIndex;
            if (selected < 0 || selected >= static_cast<int>(gm->categories.size())) {
                fault("moving on left the categories", static_cast<size_t>(selected), step);
            }
        }
    }
    gm->reset();
    return 0;
}
