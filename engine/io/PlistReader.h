#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/io/Value.h"

namespace engine {

// What reading a property list gives: the tree, or an error text naming the source, the line
// and the problem ("Level.plist:12: expected <key> inside <dict>, found <string>").
struct PlistResult {
    Value value;
    std::string error;
    // True when no search folder holds the file (a refused name is not missing).
    bool missing = false;
    bool ok() const { return error.empty(); }
};

// Reads Apple XML property lists (the element set of Apple's PropertyList-1.0 DTD) into Values.
// Never throws and never crashes: anything that is not a well-formed property list, including
// nesting deeper than kMaxDepth and input larger than kMaxBytes, gives an error.
// QuickPlistReader reads the usual shape in one pass; whatever it gives up on, FullPlistReader
// reads, and its tree or error is the answer.
class PlistReader final {
public:
    // The deepest nesting of <dict> and <array> accepted; the root container counts as 1.
    static constexpr size_t kMaxDepth = 512;
    // The largest input accepted, in bytes.
    static constexpr size_t kMaxBytes = size_t{64} << 20;

    // Parses a property list held in memory; sourceName is used in error texts.
    static PlistResult parse(std::span<const uint8_t> bytes, std::string_view sourceName);
    static PlistResult parse(std::string_view text, std::string_view sourceName);

    // Reads and parses a file. Error texts name sourceName, or the path when it is empty.
    static PlistResult readFile(const std::string& path, std::string_view sourceName = {});
};

}  // namespace engine
