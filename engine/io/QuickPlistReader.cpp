/*
 * Parses a property list in one forward pass over p_ and gives up with false at the first thing
 * outside the accepted shape. readRoot sets last_, consumes the prologue and reads one value;
 * readValue recurses through readDict and readArray, and text handles character data. Each
 * successful step leaves p_ just past what it matched, where the next one starts. A start tag
 * records its self-closing form in empty_, which must be used before another start tag overwrites
 * it. Finished values go through small store objects that build them in their container.
 */
#include "engine/io/QuickPlistReader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <tuple>
#include <utility>

#include "engine/io/PlistReader.h"
#include "engine/io/PlistScalarText.h"
#include "engine/io/ValueDict.h"
#include "engine/io/XmlText.h"

namespace engine {
namespace {

// Indexed by the byte as unsigned, so that bytes from 0x80 on do not become negative indexes where
// char is signed.
constexpr std::array<bool, 256> kIsSpace = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c) {
        table[static_cast<size_t>(c)] = XmlText::isSpace(static_cast<char>(c));
    }
    return table;
}();

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr uint64_t kOnes = 0x0101010101010101;
constexpr uint64_t kLow7 = kOnes * 0x7F;
constexpr uint64_t kHighBits = kOnes * 0x80;

// The eight bytes at p (at least eight left), the first in the low byte.
uint64_t load8(const char* p) {
    uint64_t block;
    std::memcpy(&block, p, 8);
    if constexpr (std::endian::native == std::endian::big) {
        block = __builtin_bswap64(block);
    }
    return block;
}

// Bit 7 of each byte of ascii (bytes below 0x80 only) set where that byte is c.
uint64_t asciiBytesEqual(uint64_t ascii, char c) {
    // A matching byte becomes 0 after the exclusive or, and 0 + 0x7F leaves bit 7 clear; any other
    // is at least 1 and reaches 0x80. The largest sum is 0xFE, so nothing carries into the next
    // byte, which is why bytes from 0x80 on are barred.
    return ~((ascii ^ (kOnes * static_cast<uint8_t>(c))) + kLow7) & kHighBits;
}

// Bit 7 of each byte of x set where that byte is XML white space.
uint64_t spaceBytes(uint64_t x) {
    const uint64_t ascii = x & kLow7;  // bytes from 0x80 on are cleared below
    // Masked to seven bits, 0xA0 would pass for a space (0x20); ~x removes it, as its own bit 7 is
    // set.
    return (asciiBytesEqual(ascii, ' ') | asciiBytesEqual(ascii, '\t') |
            asciiBytesEqual(ascii, '\n') | asciiBytesEqual(ascii, '\r')) &
           ~x;
}

// Bit 7 of each byte of x (read in memory order from the low byte) set where that byte is
// '<', '&', a control character, DEL or not ASCII.
uint64_t specialBytes(uint64_t x) {
    const uint64_t y = x & kLow7;  // each byte now below 0x80, so no sum below carries
    // Adding 0x60 sets bit 7 from 0x20 on: 0x1F gives 0x7F, 0x20 gives 0x80. In the next line only
    // 0x7F reaches 0x80.
    const uint64_t notControl = y + kOnes * (0x80 - 0x20);
    const uint64_t isDelete = y + kOnes;
    const uint64_t notAmpersand = (y ^ (kOnes * '&')) + kLow7;
    const uint64_t notLess = (y ^ (kOnes * '<')) + kLow7;
    return (x | ~notControl | isDelete | ~notAmpersand | ~notLess) & kHighBits;
}

// The single-byte counterpart of specialBytes, for the last few bytes of input; both must pick out
// the same bytes.
bool isSpecial(char c) {
    const auto byte = static_cast<uint8_t>(c);
    return byte < 0x20 || byte >= 0x7F || c == '&' || c == '<';
}

// Stores that make a value in place: under a dictionary's key, at an array's end, or as
// the root.
struct StoreEntry {
    std::vector<ValueDict::Entry>& entries;
    // A reference, because readDict makes one store for the whole dictionary and changes the key
    // before each value.
    const std::string_view& key;
    template <class... Args>
    void operator()(Args&&... args) const {
        entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                             std::forward_as_tuple(std::forward<Args>(args)...));
    }
};

struct StoreItem {
    ValueArray& array;
    template <class... Args>
    void operator()(Args&&... args) const {
        array.emplace_back(std::forward<Args>(args)...);
    }
};

struct StoreRoot {
    Value& root;
    template <class... Args>
    void operator()(Args&&... args) const {
        root = Value(std::forward<Args>(args)...);
    }
};

}  // namespace

std::optional<Value> QuickPlistReader::read(std::string_view text) {
    Value root;
    if (!QuickPlistReader(text).readRoot(root)) {
        return std::nullopt;
    }
    return root;
}

QuickPlistReader::QuickPlistReader(std::string_view text)
    : p_(text.data()), end_(text.data() + text.size()), last_(end_) {}

bool QuickPlistReader::readRoot(Value& root) {
    const char* const start = p_;
    // skipSpace relies on last_ being a byte that stops it, so it is found before anything is
    // parsed. Text that is empty or all white space has no such byte and is refused.
    while (last_ > p_ && XmlText::isSpace(last_[-1])) {
        --last_;
    }
    if (last_ == p_) {
        return false;
    }
    --last_;
    // Past the prologue a NUL byte stops every match, and text holding one is not carriable.
    if (!prologue() || std::memchr(start, '\0', static_cast<size_t>(p_ - start))) {
        return false;
    }
    Kind kind;
    if (!startTag(kind) || !readValue(kind, 1, StoreRoot{root})) {
        return false;
    }
    skipSpace();
    if (!eat("</plist")) {
        return false;
    }
    skipSpace();
    if (!eat(">")) {
        return false;
    }
    skipSpace();
    // The closing '>' has to be the byte at last_, so that skipSpace jumps to end_; further
    // content stops it earlier and the text is refused.
    return p_ == end_;
}

size_t QuickPlistReader::left() const {
    return static_cast<size_t>(end_ - p_);
}

bool QuickPlistReader::at(std::string_view s) const {
    return left() >= s.size() && std::memcmp(p_, s.data(), s.size()) == 0;
}

// Moves p_ only on a full match, so a failed attempt leaves the input for the next one, as
// prologue needs for its optional parts.
bool QuickPlistReader::eat(std::string_view s) {
    if (!at(s)) {
        return false;
    }
    p_ += s.size();
    return true;
}

bool QuickPlistReader::eat(char c) {
    if (p_ == end_ || *p_ != c) {
        return false;
    }
    ++p_;
    return true;
}

bool QuickPlistReader::atEndTag() const {
    return left() >= 2 && p_[0] == '<' && p_[1] == '/';
}

void QuickPlistReader::skipSpace() {
    // Only white space can follow last_, so the rest is passed in one step. Without this the
    // unchecked loop at the bottom could run past end_.
    if (p_ > last_) {
        p_ = end_;
        return;
    }
    for (; left() >= 8; p_ += 8) {
        const uint64_t other = ~spaceBytes(load8(p_)) & kHighBits;
        if (other != 0) {
            // The lowest set bit belongs to the first byte that is not white space: with three
            // spaces before '<' it is bit 31, and 31 / 8 gives 3.
            p_ += std::countr_zero(other) / 8;
            return;
        }
    }
    // No bounds check is needed: p_ began at or before last_ and the blocks above pass only white
    // space, so the byte at last_ ends the loop.
    while (kIsSpace[static_cast<uint8_t>(*p_)]) {
        ++p_;
    }
}

bool QuickPlistReader::attributes() {
    // A pair without white space in front ends the loop, and the caller then fails on its first
    // letter. Names are letters only: xml:lang stops at the colon, where '=' is expected.
    while (p_ < end_ && XmlText::isSpace(*p_)) {
        skipSpace();
        if (p_ == end_ || !isNameChar(*p_)) {
            return true;
        }
        while (p_ < end_ && isNameChar(*p_)) {
            ++p_;
        }
        if (!eat('=') || p_ == end_ || (*p_ != '"' && *p_ != '\'')) {
            return false;
        }
        const char quote = *p_++;
        while (p_ < end_ && *p_ != quote) {
            // The full reader ends a declaration at the first "?>", quoted or not.
            if (*p_ == '<' || *p_ == '&' || *p_ == '>' || *p_ == '?') {
                return false;
            }
            ++p_;
        }
        if (!eat(quote)) {
            return false;
        }
    }
    return true;
}

bool QuickPlistReader::prologue() {
    // Tried before any white space is skipped, so a declaration that follows white space matches
    // nothing below and the reader gives up.
    if (eat("<?xml")) {
        if (p_ == end_ || !XmlText::isSpace(*p_) || !attributes() || !eat("?>")) {
            return false;
        }
    }
    skipSpace();
    if (eat("<!DOCTYPE")) {
        if (p_ == end_ || !XmlText::isSpace(*p_)) {
            return false;
        }
        // Holds the open quotation mark, or 0 outside one, so that a '>' in a quoted identifier
        // does not end the DOCTYPE. An unclosed quotation runs to end_, where eat('>') fails.
        char quote = 0;
        for (; p_ < end_; ++p_) {
            if (quote) {
                quote = *p_ == quote ? 0 : quote;
            } else if (*p_ == '"' || *p_ == '\'') {
                quote = *p_;
            } else if (*p_ == '>') {
                break;
            } else if (*p_ == '[' || *p_ == '<') {
                return false;
            }
        }
        if (!eat('>')) {
            return false;
        }
        skipSpace();
    }
    if (!eat("<plist") || !attributes()) {
        return false;
    }
    skipSpace();
    return eat('>');
}

bool QuickPlistReader::startTag(Kind& kind) {
    skipSpace();
    if (!eat('<')) {
        return false;
    }
    // Comments, processing instructions and end tags fail here too, since no name begins with '!',
    // '?' or '/'.
    kind = name();
    return kind != Kind::Unknown && tagEnd();
}

bool QuickPlistReader::keyTag() {
    skipSpace();
    return eat('<') && name<Kind::Key>() && tagEnd();
}

bool QuickPlistReader::tagEnd() {
    empty_ = false;
    if (*p_ == '>') {  // a name is never the last character
        ++p_;
        return true;
    }
    skipSpace();
    empty_ = eat('/');
    return eat('>');
}

template <PlistVocabulary::Kind kKind>
bool QuickPlistReader::endTag() {
    if (!atEndTag()) {
        return false;
    }
    p_ += 2;
    if (!name<kKind>()) {
        return false;
    }
    if (*p_ == '>') {
        ++p_;
        return true;
    }
    skipSpace();
    return eat('>');
}

template <PlistVocabulary::Kind K>
PlistVocabulary::Kind QuickPlistReader::matched() {
    return name<K>() ? K : Kind::Unknown;
}

PlistVocabulary::Kind QuickPlistReader::name() {
    // Four bytes are the least a name and the character after it can take (key and '>'), and they
    // make p_[1] and p_[3] below readable.
    if (left() < 4) {
        return Kind::Unknown;
    }
    switch (p_[0]) {
        case 'k':
            return matched<Kind::Key>();
        case 's':
            return matched<Kind::String>();
        case 'i':
            return matched<Kind::Integer>();
        case 'r':
            return matched<Kind::Real>();
        case 't':
            return matched<Kind::True>();
        case 'f':
            return matched<Kind::False>();
        case 'a':
            return matched<Kind::Array>();
        case 'd':
            // date and data differ only in the fourth letter. The switch merely picks a candidate;
            // matched still compares the whole name.
            return p_[1] == 'i'   ? matched<Kind::Dict>()
                   : p_[3] == 'e' ? matched<Kind::Date>()
                                  : matched<Kind::Data>();
        default:
            return Kind::Unknown;
    }
}

template <PlistVocabulary::Kind kKind>
bool QuickPlistReader::name() {
    constexpr std::string_view kName = PlistVocabulary::nameOf(kKind);
    // More than the name itself must be left, because tagEnd and endTag then read *p_ without a
    // bounds check. The letter test refuses longer names, such as strings for string.
    if (left() <= kName.size() || std::memcmp(p_, kName.data(), kName.size()) != 0 ||
        isNameChar(p_[kName.size()])) {
        return false;
    }
    p_ += kName.size();
    return true;
}

bool QuickPlistReader::scanText(bool& plain, bool& reference) {
    for (;;) {
        // The block scan resumes right after each special byte, at any alignment, since load8
        // copies its bytes. This stays 0 when fewer than eight bytes are left, which sends the
        // rest to the single-byte loop.
        uint64_t special = 0;
        while (left() >= 8) {
            special = specialBytes(load8(p_));
            if (special != 0) {
                break;
            }
            p_ += 8;
        }
        if (special != 0) {
            p_ += std::countr_zero(special) / 8;
        } else {
            while (p_ < end_ && !isSpecial(*p_)) {
                ++p_;
            }
            if (p_ == end_) {
                return false;
            }
        }
        const char c = *p_;
        if (c == '<') {
            return true;
        }
        if (c == '&') {
            reference = true;
        } else if (c == '\r') {
            return false;
        } else if (c != '\t' && c != '\n') {
            plain = false;
        }
        ++p_;
    }
}

template <PlistVocabulary::Kind kKind>
bool QuickPlistReader::text(std::string& decoded, std::string_view& out) {
    if (empty_) {
        out = {};
        return true;
    }
    const char* start = p_;
    bool plain = true;  // printable ASCII, tab and line feed only
    bool reference = false;
    if (!scanText(plain, reference)) {
        return false;
    }
    out = std::string_view(start, static_cast<size_t>(p_ - start));
    if (!endTag<kKind>()) {
        return false;
    }
    std::string problem;
    if (reference) {
        decoded.clear();
        if (!XmlText::appendDecoded(out, decoded, problem)) {
            return false;
        }
        out = decoded;
        // A reference can produce characters that the raw bytes did not show, so the decoded text
        // has to pass isCarriable even when the raw text was plain.
        plain = false;
    }
    return plain || XmlText::isCarriable(out, problem);
}

template <class Store>
bool QuickPlistReader::readValue(Kind kind, size_t depth, const Store& store) {
    switch (kind) {
        case Kind::Dict: {
            std::vector<ValueDict::Entry> entries;
            // The root has depth 1 and only containers are checked, so scalars inside a container
            // at kMaxDepth are still read. Checking before the recursion bounds the stack.
            if (depth > PlistReader::kMaxDepth || !readDict(depth, entries)) {
                return false;
            }
            store(ValueDict::fromEntries(std::move(entries)));
            return true;
        }
        case Kind::Array: {
            ValueArray array;
            if (depth > PlistReader::kMaxDepth || !readArray(depth, array)) {
                return false;
            }
            store(std::move(array));
            return true;
        }
        case Kind::True:
        case Kind::False: {
            if (!empty_) {
                // Between separate start and end tags a boolean may hold white space and nothing
                // else.
                skipSpace();
                if (!(kind == Kind::True ? endTag<Kind::True>() : endTag<Kind::False>())) {
                    return false;
                }
            }
            store(kind == Kind::True);
            return true;
        }
        case Kind::String: {
            std::string_view raw;
            if (!text<Kind::String>(decoded_, raw)) {
                return false;
            }
            store(raw);
            return true;
        }
        case Kind::Integer: {
            std::string_view raw;
            int64_t integer = 0;
            if (!text<Kind::Integer>(decoded_, raw) ||
                PlistScalarText::parseInteger(raw, integer) != PlistScalarText::IntegerStatus::Ok) {
                return false;
            }
            store(integer);
            return true;
        }
        case Kind::Real: {
            std::string_view raw;
            double real = 0.0;
            if (!text<Kind::Real>(decoded_, raw) || !PlistScalarText::parseReal(raw, real)) {
                return false;
            }
            store(real);
            return true;
        }
        case Kind::Date: {
            std::string_view raw;
            if (!text<Kind::Date>(decoded_, raw)) {
                return false;
            }
            std::optional<Value> date = Value::makeDate(raw);
            if (!date) {
                return false;
            }
            store(std::move(*date));
            return true;
        }
        case Kind::Data: {
            std::string_view raw;
            ValueData bytes;
            std::string problem;
            if (!text<Kind::Data>(decoded_, raw) ||
                !PlistScalarText::decodeBase64(raw, bytes, problem)) {
                return false;
            }
            store(std::move(bytes));
            return true;
        }
        // A key where a value belongs, as in an array, makes the reader give up.
        case Kind::Key:
        case Kind::Unknown:
            break;
    }
    return false;
}

bool QuickPlistReader::readDict(size_t depth, std::vector<ValueDict::Entry>& entries) {
    if (empty_) {
        return true;
    }
    entries.reserve(reserveFor(depth));
    std::string_view key;
    std::string ownKey;  // a decoded key, apart from those of the dictionaries in its value
    const StoreEntry store{entries, key};
    // Stops at an end tag of any name, and endTag below insists on the right one. If the input
    // ends first, keyTag fails, so the loop cannot run on.
    for (skipSpace(); !atEndTag(); skipSpace()) {
        Kind kind;
        if (!keyTag() || !text<Kind::Key>(decodedKey_, key)) {
            return false;
        }
        // Nested dictionaries share decodedKey_ and would overwrite this key before its entry is
        // stored. Equal data pointers mark a decoded key; a view into the input needs no copy.
        if (key.data() == decodedKey_.data()) {
            ownKey.assign(key);
            key = ownKey;
        }
        if (!startTag(kind) || !readValue(kind, depth + 1, store)) {
            return false;
        }
    }
    remember(depth, entries.size());
    return endTag<Kind::Dict>();
}

bool QuickPlistReader::readArray(size_t depth, ValueArray& array) {
    if (empty_) {
        return true;
    }
    array.reserve(reserveFor(depth));
    const StoreItem store{array};
    for (skipSpace(); !atEndTag(); skipSpace()) {
        Kind kind;
        if (!startTag(kind) || !readValue(kind, depth + 1, store)) {
            return false;
        }
    }
    remember(depth, array.size());
    return endTag<Kind::Array>();
}

// Depths start at 1, so 1 to 7 have a hint; deeper containers, and the first one at each depth,
// reserve nothing.
size_t QuickPlistReader::reserveFor(size_t depth) const {
    return depth < kHintedDepths ? sizes_[depth] : 0;
}

// Being only a hint, the size can be capped: after 1000 entries the next container at that depth
// reserves 256 and grows from there. A self-closing container returns before this call and leaves
// the hint unchanged.
void QuickPlistReader::remember(size_t depth, size_t size) {
    if (depth < kHintedDepths) {
        sizes_[depth] = static_cast<uint32_t>(std::min<size_t>(size, kMaxReserve));
    }
}

}  // namespace engine
