#pragma once

#include <vector>

#include "Category.h"
#include "engine/scene/Layer.h"

namespace engine {
class Ref;
class Scene;
}  // namespace engine

class SlidingMenuGrid;

// The categories of the catalogue, one per page of a paged grid, each shown by
// its picture under its name, with dots under it that show the page. Choosing one (its picture or
// the select button) opens the level selection of the category on the page shown; back returns to
// the main menu. Loads the catalogue if it is not loaded.
class CategorySelectionScene : public engine::Layer {
public:
    static constexpr int kGridTag = 100;
    static constexpr int kButtonMenuTag = 2;
    static constexpr int kPageDotsTag = 101;

    static engine::Scene* createScene();
    static CategorySelectionScene* create();
    bool init() override;

    // A category picture was tapped: chooses the category on the page shown.
    void MenuSelectionHandler(engine::Ref* sender);
    // The select button: chooses the category on the page shown.
    void categorySelected(engine::Ref* sender);
    // The arrows step the screen's own page counter, which swipes do not change.
    void menuCategoryNext(engine::Ref* sender);
    void menuCategoryPrev(engine::Ref* sender);
    // Back to the main menu; the catalogue stays loaded.
    void menuBacktoMainMenu(engine::Ref* sender);

    SlidingMenuGrid* grid = nullptr;
    int pageCounter = 1;
    int categoryCount = 0;
    std::vector<Category> categories;

private:
    // Selects the category of the page shown and opens its level selection;
    // with no category at all it stays and says so in the log.
    void chooseShownCategory();
};
