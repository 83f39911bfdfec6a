#pragma once

#include <string>
#include <vector>

#include "engine/io/Value.h"

// What the loader made of a level's layout file, for the editor: whether the
// file could be read, its text and what it holds, so that a save changes only
// what the editor changed, and the keys of the entries of its "objects"
// dictionary that gave no item.
class LevelLayoutReport final {
public:
    // The layout file, as the catalogue names it.
    std::string file;
    // Why the file, which is there, could not be read; empty when it was read
    // or is missing.
    std::string problem;
    // The file's text and the tree it holds, once it was read; empty otherwise.
    std::string text;
    engine::Value tree;
    std::vector<std::string> unreadKeys;

    bool unreadable() const { return !problem.empty(); }
    // True when the file was read and held an "objects" dictionary.
    bool wasRead() const { return tree.isDictionary(); }
    // What the designer is told when the editor opens; empty when the whole
    // file was read.
    std::string summary() const;
};
