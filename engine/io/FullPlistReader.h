#pragma once

#include <cstddef>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/PlistReader.h"
#include "engine/io/PlistVocabulary.h"
#include "engine/io/Value.h"

namespace engine {

// Reads any XML text through pugixml's tree and turns it into Values without recursion. It
// is the reading that counts: for every text, PlistReader gives what this reader gives.
class FullPlistReader final {
public:
    // The tree of text, or the error; errors name sourceName, the line and the problem.
    // Nesting is limited to PlistReader::kMaxDepth; the size limit is the caller's.
    static PlistResult read(std::string_view text, std::string_view sourceName);

private:
    using Kind = PlistVocabulary::Kind;

    // A <dict> or <array> being read.
    struct Frame;

    FullPlistReader(std::string_view text, std::string_view source);

    bool buildInto(Value& root);

    // Checks what surrounds the root element: an optional declaration first, an optional
    // DOCTYPE, comments and processing instructions, whitespace, and exactly one <plist>.
    bool findPlistElement(const pugi::xml_document& document, pugi::xml_node& plist);

    // Moves cursor to the next element child of parent (null at the end), skipping
    // whitespace, comments and processing instructions; other text is an error.
    bool nextElement(pugi::xml_node parent, pugi::xml_node& cursor, pugi::xml_node& element);

    // Reads the value rooted at element.
    bool readTree(pugi::xml_node element, Value& root);

    // Reads a scalar element into scalar, or pushes a frame for a container. parent is the
    // frame the element is in (null for the root value); pushing may invalidate it.
    bool openValue(pugi::xml_node element, const Frame* parent, std::vector<Frame>& stack,
                   Value& scalar);

    static void deliver(Frame& parent, Value value);

    // The decoded text of an element that holds only character data.
    bool readText(pugi::xml_node element, std::string& out);

    bool fail(pugi::xml_node node, const std::string& message);

    bool failAt(ptrdiff_t offset, const std::string& message);

    // Reports stray text at the line where it starts, not where the whitespace before it does.
    bool failOnText(pugi::xml_node node, const std::string& where);

    bool failOnLine(size_t line, const std::string& message);

    // The line of a byte offset into the input, counting from 1.
    size_t lineAt(ptrdiff_t offset) const;

    std::string_view text_;
    std::string_view source_;
    std::string error_;
};

}  // namespace engine
