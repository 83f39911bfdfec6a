#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

// The picture strip of picture mode: one table cell per item of the find
// list, rebuilt after every find.
class ItemListView : public engine::Layer,
                     public engine::TableViewDataSource,
                     public engine::TableViewDelegate {
public:
    static ItemListView* create();
    bool init() override;
    // Stops observing "ItemFound" (also when it never entered the stage).
    ~ItemListView() override;
    void onExit() override;

    // Reloads the table from the current find list.
    void ItemFound(engine::Ref* sender);

    size_t numberOfCells(engine::TableView* table) override;
    engine::Size cellSize(engine::TableView* table, size_t index) override;
    engine::TableViewCell* cellAtIndex(engine::TableView* table, size_t index) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    static constexpr int kTableTag = 520;
    static constexpr int kPictureTag = 12;
};
