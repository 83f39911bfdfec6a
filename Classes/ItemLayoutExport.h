#pragma once

#include <functional>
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

    // What became of a write: whether the layout file holds the new text, and
    // why not (naming the file and the reason).
    using Written = std::function<void(bool written, const std::string& problem)>;

    // Replaces the layout file with `text` on the engine's file writer: a
    // temporary file in the same folder, flushed and renamed over it, so the old
    // layout or the new one is whole. `written` hears the result on the main
    // thread; at once for a name that is refused, once the writer is done
    // otherwise. A layout that cannot be written leaves the old file untouched.
    static void write(const std::string& layoutFile, std::string text, Written written);
};
