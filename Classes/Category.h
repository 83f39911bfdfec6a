#pragma once

#include <string>
#include <vector>

#include "Level.h"

// One group of levels as the catalogue lists it; a plain value.
class Category {
public:
    std::string backgroundImage;
    std::string categoryName;
    std::string itemsListFile;
    std::vector<Level> levels;
    std::vector<std::string> itemFrames;
};
