#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "LevelLayoutReport.h"

class Item;

// The item layout file the level editor writes, and the log line it writes
// for each item. The file is the Apple property list the level loader reads.
// A new layout is a fixed prologue, one entry per item on a line of its own,
// and a closing; a layout that was read keeps its text but for the changes.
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

    // The whole file of a new layout. Keys and names are written with the five XML special
    // characters escaped, so that any name reads back as it was; positions have 2 decimals,
    // scale and angle 4, and every entry carries the "Item Code" "XYZ".
    static std::string documentText(const std::vector<Entry>& entries);
    // The file `layout` was read from, with what the editor changed and every other byte as it
    // was. `loaded` are the items as the loader placed them, `entries` as they are now: each
    // of X, Y, Scale and Angle that differs is written anew, as documentText writes it, and
    // the entry of an item no longer there is taken out. Where the text cannot be changed in
    // place, the tree the file holds is written anew with the same changes (and a log line).
    // Nullopt, with *problem set, when neither can be written.
    static std::optional<std::string> editedText(const LevelLayoutReport& layout,
                                                 const std::vector<Entry>& loaded,
                                                 const std::vector<Entry>& entries,
                                                 std::string* problem);

    // The log line of one item: six decimals and no angle.
    static std::string logLine(const Entry& entry);

    // Where the layout file named `layoutFile` in the catalogue is written: the
    // same name inside the resource root, or, for a symbolic link, the file it
    // names inside the root. Empty, with *problem set, for a name that is empty
    // or absolute, or that leads out of the root (through "..", a linked folder
    // or a link).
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
    // The same, but first keeps the file now there (one the loader could not read) beside
    // it as "<name>.unreadable" (or "<name>.unreadable-2", ...), so that nothing of it is
    // lost; the layout is written only once that copy is.
    static void keepAsideAndWrite(const std::string& layoutFile, std::string text, Written written);

private:
    class Changes;

    // Writes `text` over the file at `path`, a path targetPath gave.
    static void writeToPath(const std::string& path, std::string text, Written written);
};
