#pragma once

#include <deque>
#include <string>
#include <vector>

class Item;

// One playable picture: its names and files from the catalogue, its lock
// flag and, once loaded for play, its items. A value: copies are complete,
// and copy the item lists as lists of pointers, so a copy names the same item
// objects as its source. Never owns the items.
class Level {
public:
    std::string levelName;
    std::vector<Item*> itemList;
    std::string levelCode;
    std::string levelIcon;
    int levelIndex = 0;
    bool locked = false;
    std::string backgroundName;
    int progress = 0;
    std::vector<Item*> findList;     // at most 3 items
    std::deque<Item*> waitingItems;  // first in, first out
    std::string originalItemsFile;
    std::string findItemsFile;
    std::string coordinatesFile;

    // Empties `waitingItems` and fills it with a random selection of
    // `itemList`: its size divided by the game manager's find divisor, in the
    // order drawn; the generator is seeded with the wall clock in whole seconds.
    void UpdateFindItemList();
};
