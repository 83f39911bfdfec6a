#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/PlistVocabulary.h"
#include "engine/io/Value.h"

namespace engine {

// The shape nearly every property list has, read in one pass straight into Values: the
// declaration and DOCTYPE of the usual prologue (or none), then elements of the property-list
// vocabulary without attributes, comments, CDATA, processing instructions or carriage returns,
// and text without control characters. On anything else, and on any error, it gives up, and
// FullPlistReader reads the text from the start. Contract: whenever it gives a tree,
// FullPlistReader gives the same tree for that text (fuzz/fuzz_plist_readers_agree.cpp
// holds it to that).
class QuickPlistReader final {
public:
    // The tree of text, or nothing when the text is not of the quick shape or does not read.
    // The size limit is the caller's.
    static std::optional<Value> read(std::string_view text);

private:
    using Kind = PlistVocabulary::Kind;

    explicit QuickPlistReader(std::string_view text);

    // Reads the whole text into root; false when the reader gives up.
    bool readRoot(Value& root);

    // Containers at depths below this remember their size, and the next one at the same depth
    // reserves as much (up to kMaxReserve): siblings tend to be alike, as frames of a sheet are.
    static constexpr size_t kHintedDepths = 8;
    static constexpr uint32_t kMaxReserve = 256;

    size_t left() const;
    bool at(std::string_view s) const;
    bool eat(std::string_view s);
    bool eat(char c);
    bool atEndTag() const;
    // A run of white space stops at last_ at the latest, so only one after it needs end_.
    void skipSpace();

    // name="value" pairs, each after white space, up to the end of a tag.
    bool attributes();

    // An optional declaration (first of all), an optional DOCTYPE without an internal
    // subset, white space, and the <plist> start tag.
    bool prologue();

    // After optional white space, a start tag of the vocabulary; `empty_` tells <name/>.
    bool startTag(Kind& kind);

    // After optional white space, a <key> or <key/> start tag.
    bool keyTag();

    // After the name of a start tag: optional white space, and '>' or "/>".
    bool tagEnd();

    // At "</": the end tag of kKind, with optional white space before the '>'.
    template <Kind kKind>
    bool endTag();

    // K when its name is at p_ (moving past it), Unknown otherwise.
    template <Kind K>
    Kind matched();

    // The element name of the vocabulary at p_, when a character other than a letter follows
    // it; moves past the name. Unknown for any other name.
    Kind name();

    // Whether the name of kKind, followed by a character other than a letter, is at p_; moves
    // past the name when it is.
    template <Kind kKind>
    bool name();

    // Moves p_ to the next '<'. Sets reference when the text passed holds '&', and clears
    // plain when it holds a byte other than printable ASCII, tab and line feed. Fails at a
    // carriage return (line ends are normalised by the full reader) and when no '<' follows.
    bool scanText(bool& plain, bool& reference);

    // The text of an element that holds nothing else, checked, and its end tag. The view is
    // into the input, or into decoded when the text holds references.
    template <Kind kKind>
    bool text(std::string& decoded, std::string_view& out);

    // Reads the value of the element whose start tag was just read and hands store the
    // arguments that make it, so that it is made in place.
    template <class Store>
    bool readValue(Kind kind, size_t depth, const Store& store);

    // The entries in file order, duplicate keys included (ValueDict::fromEntries settles them).
    bool readDict(size_t depth, std::vector<ValueDict::Entry>& entries);

    bool readArray(size_t depth, ValueArray& array);

    size_t reserveFor(size_t depth) const;
    void remember(size_t depth, size_t size);

    const char* p_;
    const char* end_;
    const char* last_;        // the last byte that is not white space, once read() has found it
    bool empty_ = false;      // the last start tag read was <name/>
    std::string decoded_;     // a value's text with its references decoded
    std::string decodedKey_;  // the same for a key, which outlives its value's text
    std::array<uint32_t, kHintedDepths> sizes_{};
};

}  // namespace engine
