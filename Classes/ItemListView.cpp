/*
 * Shows the find list of the selected level as a horizontal strip of boxed pictures. The layer is
 * both data source and delegate of its table, which asks it for the count, size and content of the
 * cells. It keeps no list of its own: an "ItemFound" notification reloads the table, and the cells
 * are built again from the game manager's current level.
 */
#include "ItemListView.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "GameManager.h"
#include "Item.h"

ItemListView* ItemListView::create() {
    return engine::create<ItemListView>(&ItemListView::init);
}

bool ItemListView::init() {
    if (!Layer::init())
        return false;
    auto* table = engine::TableView::create(this, engine::Size(480, 100));
    table->setDirection(engine::ScrollView::Direction::Horizontal);
    table->setPosition(10, 20);
    table->setDelegate(this);
    table->setBounceable(false);
    addChild(table);
    table->reloadData();
    table->setTag(kTableTag);
    // The handler captures a bare `this`, so the registration must not outlive the layer; onExit
    // and the destructor both remove it.
    engine::NotificationCenter::instance().addObserver(
        this, "ItemFound", [this](engine::Ref* sender) { ItemFound(sender); }, nullptr);
    return true;
}

ItemListView::~ItemListView() {
    engine::NotificationCenter::instance().removeAllObservers(this);
}

void ItemListView::onExit() {
    Layer::onExit();
    engine::NotificationCenter::instance().removeObserver(this, "ItemFound");
}

void ItemListView::ItemFound(engine::Ref*) {
    // The table is found by the tag set in init; without one the notification is ignored.
    if (auto* table = dynamic_cast<engine::TableView*>(childByTag(kTableTag)))
        table->reloadData();
}

size_t ItemListView::numberOfCells(engine::TableView*) {
    return GameManager::instance()->GetSelectedLevel().findList.size();
}

engine::Size ItemListView::cellSize(engine::TableView*, size_t) {
    return engine::Size(160, 80);
}

engine::TableViewCell* ItemListView::cellAtIndex(engine::TableView*, size_t index) {
    // One copy of the level serves the range test and the access below, so both see the same list.
    const Level level = GameManager::instance()->GetSelectedLevel();
    auto* cell = engine::TableViewCell::create();
    if (index >= level.findList.size()) {
        engine::Log::writef("ItemListView: no item %zu in the find list of %zu", index,
                            level.findList.size());
        // An index past the end yields an empty cell, not null, so the table still gets a cell
        // object.
        return cell;
    }
    const Item* item = level.findList[index];
    auto* picture = engine::Sprite::createWithSpriteFrameName(item->listFrameName);
    // A negative anchor pushes the picture away from the cell's corner by a quarter of its content
    // size, scaled: at 0.5, a width of 80 shifts it by 80 * 0.25 * 0.5 = 10.
    picture->setAnchorPoint(engine::Vec2(-0.25f, -0.25f));
    picture->setPosition(0, 0);
    picture->setColor(engine::Color3B{255, 255, 255});
    picture->setTag(kPictureTag);
    auto* box = engine::Sprite::create("item-box.png");
    box->setAnchorPoint(engine::Vec2(0, 0));
    box->setPosition(0, 0);
    box->setScale(0.85f);
    const engine::Size pictureSize = picture->contentSize();
    const engine::Size boxSize = box->contentSize();
    // Only the anchor offset follows the capped size; the picture is drawn whole.
    if (pictureSize.width > boxSize.width || pictureSize.height > boxSize.height) {
        // For a picture 200 wide and a box 100 wide, this makes the offset 12.5 instead of 25.
        picture->setContentSize(boxSize);
    }
    picture->setScale(0.5f);
    cell->addChild(box);
    cell->addChild(picture);
    return cell;
}

// The delegate interface asks for this method; touching a cell does nothing.
void ItemListView::tableCellTouched(engine::TableView*, engine::TableViewCell*) {}
