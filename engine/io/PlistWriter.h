#pragma once

#include <optional>
#include <string>

#include "engine/io/Value.h"

namespace engine {

// Writes Values as Apple XML property lists: the standard prologue and DOCTYPE, tab
// indentation, escaped text, and reals in the shortest form that reads back to the same double
// in any locale. What PlistReader reads from the output equals the tree written.
class PlistWriter final {
public:
    // The whole document, or nullopt with *error set when the tree cannot be written: a null
    // Value, a string or key that XML cannot carry (invalid UTF-8, control characters), or
    // nesting deeper than PlistReader::kMaxDepth.
    static std::optional<std::string> write(const Value& root, std::string* error = nullptr);
    // The element of one value alone, without prologue, as it stands inside a document (tab
    // indentation from 0, a line feed after each line); nullopt with *error set as for write.
    static std::optional<std::string> writeElement(const Value& value,
                                                   std::string* error = nullptr);
};

}  // namespace engine
