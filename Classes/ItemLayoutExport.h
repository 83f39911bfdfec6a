#pragma once

#include <string>
#include <vector>

class Item;

// The item layout file the level editor writes, and the log line it writes
// for each item. The file is the Apple property list the level loader reads:
// a fixed prologue, one entry per item on a line of its own, and a closing.
class ItemLayoutExport final {
public:
    // What is written for one item.
    struct Entry {
        std::string key;   // the item's frameName
        std::string name;  // the item's itemName
        float x = 0;       // position in the editor layer, design units
        float y = 0;
        float scale = 1;  // itemScale
        float angle = 0;  // itemAngle, radians
    };

    static Entry entryFor(const Item& item);

    // The whole file. Keys and names are written with the five XML special
    // characters escaped, so that any name reads back as it was; positions
    // have 2 decimals, scale and angle 4.
    static std::string documentText(const std::vector<Entry>& entries);

    // The log line of one item: six decimals and no angle.
    static std::string logLine(const Entry& entry);

    // Where the layout file named `layoutFile` in the catalogue is written: the
    // same name inside the resource root. Empty, with *problem set, for a name
    // that is empty or absolute, or that leads out of the root (through ".." or
    // a linked folder).
    static std::string targetPath(const std::string& layoutFile, std::string* problem);

    // Replaces the layout file with `text`: a temporary file in the same folder,
    // flushed and renamed over it, so the old layout or the new one is whole.
    // False, with *problem naming the file and the reason, when it cannot be
    // written; the old file is then untouched.
    static bool write(const std::string& layoutFile, const std::string& text, std::string* problem);
};
