#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where each element of an XML text lies, so that a part of the text can be replaced while
// every other byte stays as it is. Only the structure is read (tags, comments, CDATA sections,
// processing instructions, the document type); what the elements mean is left to the caller.
class XmlOutline final {
public:
    // One element; offsets are into the text read.
    struct Element {
        std::string_view name;
        size_t begin = 0;         // the '<' of its start tag
        size_t contentBegin = 0;  // just after its start tag
        size_t contentEnd = 0;    // the '<' of its end tag (contentBegin for <name/>)
        size_t end = 0;           // just after its end tag
        std::vector<Element> children;
    };

    // The deepest nesting of elements read.
    static constexpr size_t kMaxDepth = 1024;

    // The root element of `text`, which must outlive the result; nullopt, with *problem set,
    // when the structure is not well formed (or nested deeper than kMaxDepth).
    static std::optional<Element> read(std::string_view text, std::string* problem = nullptr);
};

}  // namespace engine
