#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/io/Value.h"

// What the loader made of a level's layout file, for the editor: whether the
// file could be read, and every entry of its "objects" dictionary that gave no
// item, kept as it stands so that a save writes it back unchanged.
class LevelLayoutReport final {
public:
    // An entry of the "objects" dictionary that gave no item.
    struct UnreadEntry {
        std::string key;
        engine::Value value;
        size_t index = 0;  // its place among the file's entries, from 0
    };

    // The layout file, as the catalogue names it.
    std::string file;
    // Why the file, which is there, could not be read; empty when it was read
    // or is missing.
    std::string problem;
    std::vector<UnreadEntry> unreadEntries;

    bool unreadable() const { return !problem.empty(); }
    // What the designer is told when the editor opens; empty when the whole
    // file was read.
    std::string summary() const;
};
