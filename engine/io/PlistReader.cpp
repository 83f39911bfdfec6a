#include "engine/io/PlistReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <pugixml.hpp>
#include <vector>

#include "engine/base/FloatText.h"
#include "engine/io/FileUtils.h"
#include "engine/io/XmlText.h"

namespace engine {
namespace {

// Whitespace pcdata is kept so that <string>  </string> reads as two blanks; entities are
// decoded by XmlText so that unknown ones are errors; the prologue is kept to check it.
constexpr unsigned kParseFlags = pugi::parse_cdata | pugi::parse_eol | pugi::parse_ws_pcdata |
                                 pugi::parse_declaration | pugi::parse_doctype | pugi::parse_pi |
                                 pugi::parse_fragment;

enum class Kind { Dict, Array, String, Integer, Real, True, False, Date, Data, Key, Unknown };

Kind kindOf(pugi::xml_node element) {
    static constexpr struct {
        const char* name;
        Kind kind;
    } kKinds[] = {{"dict", Kind::Dict},       {"array", Kind::Array}, {"string", Kind::String},
                  {"integer", Kind::Integer}, {"real", Kind::Real},   {"true", Kind::True},
                  {"false", Kind::False},     {"date", Kind::Date},   {"data", Kind::Data},
                  {"key", Kind::Key}};
    for (const auto& entry : kKinds) {
        if (std::strcmp(element.name(), entry.name) == 0) {
            return entry.kind;
        }
    }
    return Kind::Unknown;
}

constexpr bool isXmlSpace(char c) {
    constexpr uint64_t kSpaces = (1ULL << ' ') | (1ULL << '\t') | (1ULL << '\n') | (1ULL << '\r');
    const auto byte = static_cast<uint8_t>(c);
    return byte <= ' ' && ((kSpaces >> byte) & 1) != 0;
}

bool isBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isXmlSpace);
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isXmlSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isXmlSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string tag(pugi::xml_node element) {
    return std::string("<") + element.name() + ">";
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x | 0x20) == (y | 0x20);
           });
}

// Decimal with an optional sign, or hexadecimal after "0x"/"0X", as Python's plistlib reads.
enum class IntegerStatus { Ok, Malformed, OutOfRange };

IntegerStatus parseInteger(std::string_view raw, int64_t& out) {
    // Up to 18 decimal digits always fit: the common case, read without from_chars.
    if (raw.size() - 1 < 18) {
        uint64_t magnitude = 0;
        size_t pos = 0;
        for (unsigned digit;
             pos < raw.size() && (digit = static_cast<unsigned>(raw[pos] - '0')) < 10; ++pos) {
            magnitude = magnitude * 10 + digit;
        }
        if (pos == raw.size()) {
            out = static_cast<int64_t>(magnitude);
            return IntegerStatus::Ok;
        }
    }
    std::string_view text = trimmed(raw);
    bool negative = false;
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    } else if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // from_chars rejects a sign of its own for unsigned types.
    uint64_t magnitude = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (text.empty() || end != text.data() + text.size()) {
        return IntegerStatus::Malformed;
    }
    constexpr uint64_t kMaxPositive = std::numeric_limits<int64_t>::max();
    if (error != std::errc{} || magnitude > kMaxPositive + (negative ? 1 : 0)) {
        return IntegerStatus::OutOfRange;
    }
    out = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return IntegerStatus::Ok;
}

// Integers up to 2^53 and powers of ten up to 10^22 are exact doubles.
constexpr uint64_t kMaxExactInteger = uint64_t{1} << 53;
constexpr long kMaxExactPowerOf10 = 22;
constexpr std::array<double, kMaxExactPowerOf10 + 1> kPowersOf10 = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The decimal forms Python's float() reads (without '_'), plus nan, inf and infinity in any
// case. Values beyond the double range become infinity or zero, as there.
bool parseReal(std::string_view raw, double& out) {
    std::string_view text = trimmed(raw);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    double value = 0.0;
    const bool numeral = !text.empty() && (text[0] == '.' || (text[0] >= '0' && text[0] <= '9'));
    if (!numeral && equalsIgnoringCase(text, "nan")) {
        value = std::numeric_limits<double>::quiet_NaN();
    } else if (!numeral &&
               (equalsIgnoringCase(text, "inf") || equalsIgnoringCase(text, "infinity"))) {
        value = std::numeric_limits<double>::infinity();
    } else {
        // digits [. digits] or . digits, then an optional exponent.
        size_t pos = 0;
        size_t digits = 0;
        long firstSignificant = -1;  // index among the digits of the first non-zero one
        long integerDigits = -1;
        uint64_t mantissa = 0;  // the digits as an integer; exact while at most 19 significant
        for (; pos < text.size(); ++pos) {
            const auto digit = static_cast<unsigned>(text[pos] - '0');
            if (digit < 10) {
                if (firstSignificant < 0 && digit != 0) {
                    firstSignificant = static_cast<long>(digits);
                }
                ++digits;
                mantissa = mantissa * 10 + digit;
            } else if (text[pos] == '.' && integerDigits < 0) {
                integerDigits = static_cast<long>(digits);
            } else {
                break;  // a second '.' is left for the end check to refuse
            }
        }
        const bool exactMantissa =
            (firstSignificant < 0 || static_cast<long>(digits) - firstSignificant <= 19) &&
            mantissa <= kMaxExactInteger;
        if (integerDigits < 0) {
            integerDigits = static_cast<long>(digits);
        }
        long exponent = 0;
        if (digits == 0) {
            return false;
        }
        if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
            ++pos;
            bool negativeExponent = false;
            if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
                negativeExponent = text[pos] == '-';
                ++pos;
            }
            const size_t exponentStart = pos;
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                exponent = std::min(exponent * 10 + (text[pos] - '0'), 100000L);
                ++pos;
            }
            if (pos == exponentStart) {
                return false;
            }
            exponent = negativeExponent ? -exponent : exponent;
        }
        if (pos != text.size()) {
            return false;
        }
        // Both factors exact, one rounding: the correctly rounded value, as FloatText gives.
        const long scale = exponent - (static_cast<long>(digits) - integerDigits);
        if (exactMantissa && scale >= -kMaxExactPowerOf10 && scale <= kMaxExactPowerOf10) {
            const auto m = static_cast<double>(mantissa);
            value = scale < 0 ? m / kPowersOf10[-scale] : m * kPowersOf10[scale];
            out = negative ? -value : value;
            return true;
        }
        const auto [end, error] = FloatText::parse(text.data(), text.data() + text.size(), value);
        if (error == std::errc::result_out_of_range) {
            // Only a non-zero mantissa can be out of range; its decimal magnitude decides.
            const long magnitude = integerDigits - firstSignificant - 1 + exponent;
            value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        } else if (error != std::errc{} || end != text.data() + text.size()) {
            return false;
        }
    }
    out = negative ? -value : value;
    return true;
}

// Base64 with whitespace anywhere; the length must be whole groups of four, '=' only as padding.
bool decodeBase64(std::string_view text, ValueData& out, std::string& problem) {
    static const auto kDecode = [] {
        std::array<int8_t, 256> table{};
        table.fill(-1);
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i) {
            table[static_cast<uint8_t>(alphabet[i])] = static_cast<int8_t>(i);
        }
        return table;
    }();
    std::string compact;
    compact.reserve(text.size());
    for (const char c : text) {
        if (!isXmlSpace(c)) {
            compact += c;
        }
    }
    if (compact.size() % 4 != 0) {
        problem = "its length is not a multiple of 4";
        return false;
    }
    size_t padding = 0;
    if (!compact.empty() && compact.back() == '=') {
        padding = compact[compact.size() - 2] == '=' ? 2 : 1;
    }
    out.clear();
    out.reserve(compact.size() / 4 * 3);
    for (size_t group = 0; group < compact.size(); group += 4) {
        uint32_t bits = 0;
        const bool last = group + 4 == compact.size();
        for (size_t i = 0; i < 4; ++i) {
            const char c = compact[group + i];
            const bool isPadding = last && i >= 4 - padding;
            const int8_t sextet = isPadding ? 0 : kDecode[static_cast<uint8_t>(c)];
            if (sextet < 0) {
                problem = c == '=' ? "'=' before the end" : "character " + XmlText::quoted({&c, 1});
                return false;
            }
            bits = (bits << 6) | static_cast<uint32_t>(sextet);
        }
        const size_t bytes = last ? 3 - padding : 3;
        for (size_t i = 0; i < bytes; ++i) {
            out.push_back(static_cast<uint8_t>(bits >> (16 - 8 * i)));
        }
    }
    return true;
}

// One parse: turns the pugixml tree into Values without recursion.
class TreeBuilder final {
public:
    TreeBuilder(std::string_view text, std::string_view source) : text_(text), source_(source) {}

    PlistResult build() {
        PlistResult result;
        if (!buildInto(result.value)) {
            result.value = Value();
            result.error = std::move(error_);
        }
        return result;
    }

private:
    // A <dict> or <array> being read.
    struct Frame {
        pugi::xml_node element;
        pugi::xml_node cursor;  // next child to look at
        bool isDict = false;
        ValueArray array;
        ValueDict dict;
        std::string key;
        pugi::xml_node keyElement;  // set while a key waits for its value
    };

    bool buildInto(Value& root) {
        if (const void* nul = std::memchr(text_.data(), '\0', text_.size())) {
            return failAt(static_cast<const char*>(nul) - text_.data(),
                          "NUL byte, which XML does not allow");
        }
        pugi::xml_document document;
        const pugi::xml_parse_result parsed =
            document.load_buffer(text_.data(), text_.size(), kParseFlags, pugi::encoding_utf8);
        if (!parsed) {
            return failAt(parsed.offset,
                          std::string("malformed XML (") + parsed.description() + ")");
        }
        pugi::xml_node plist;
        if (!findPlistElement(document, plist)) {
            return false;
        }
        pugi::xml_node rootElement;
        pugi::xml_node cursor = plist.first_child();
        if (!nextElement(plist, cursor, rootElement)) {
            return false;
        }
        if (!rootElement) {
            return fail(plist, "expected a value inside <plist>, found nothing");
        }
        pugi::xml_node extra = rootElement.next_sibling();
        pugi::xml_node another;
        if (!nextElement(plist, extra, another)) {
            return false;
        }
        if (another) {
            return fail(another, "expected </plist> after the root value, found " + tag(another));
        }
        return readTree(rootElement, root);
    }

    // Checks what surrounds the root element: an optional declaration first, an optional
    // DOCTYPE, comments and processing instructions, whitespace, and exactly one <plist>.
    bool findPlistElement(const pugi::xml_document& document, pugi::xml_node& plist) {
        bool first = true;
        for (pugi::xml_node node : document.children()) {
            switch (node.type()) {
                case pugi::node_declaration:
                    if (!first) {
                        return fail(node, "the XML declaration must come first");
                    }
                    break;
                case pugi::node_doctype:
                    if (plist) {
                        return fail(node, "unexpected <!DOCTYPE> after the <plist> element");
                    }
                    break;
                case pugi::node_pcdata:
                case pugi::node_cdata:
                    if (!isBlank(node.value())) {
                        return failOnText(node, "outside the <plist> element");
                    }
                    break;
                case pugi::node_element:
                    if (plist) {
                        return fail(
                            node, "unexpected element " + tag(node) + " after the <plist> element");
                    }
                    if (std::strcmp(node.name(), "plist") != 0) {
                        return fail(node,
                                    "expected <plist> as the root element, found " + tag(node));
                    }
                    plist = node;
                    break;
                default:
                    break;
            }
            first = false;
        }
        if (!plist) {
            return failAt(static_cast<ptrdiff_t>(text_.size()),
                          "expected a <plist> element, found none");
        }
        return true;
    }

    // Moves cursor to the next element child of parent (null at the end), skipping
    // whitespace, comments and processing instructions; other text is an error.
    bool nextElement(pugi::xml_node parent, pugi::xml_node& cursor, pugi::xml_node& element) {
        for (; cursor; cursor = cursor.next_sibling()) {
            const pugi::xml_node_type type = cursor.type();
            if (type == pugi::node_element) {
                element = cursor;
                cursor = cursor.next_sibling();
                return true;
            }
            if ((type == pugi::node_pcdata || type == pugi::node_cdata) &&
                !isBlank(cursor.value())) {
                return failOnText(cursor, "inside " + tag(parent));
            }
        }
        element = pugi::xml_node();
        return true;
    }

    // Reads the value rooted at element.
    bool readTree(pugi::xml_node element, Value& root) {
        std::vector<Frame> stack;
        Value scalar;
        if (!openValue(element, nullptr, stack, scalar)) {
            return false;
        }
        if (stack.empty()) {
            root = std::move(scalar);
            return true;
        }
        while (!stack.empty()) {
            Frame& frame = stack.back();
            pugi::xml_node child;
            if (!nextElement(frame.element, frame.cursor, child)) {
                return false;
            }
            if (!child) {
                if (frame.keyElement) {
                    return fail(frame.keyElement, "expected a value for key " +
                                                      XmlText::quoted(frame.key) +
                                                      ", found </dict>");
                }
                Value done =
                    frame.isDict ? Value(std::move(frame.dict)) : Value(std::move(frame.array));
                stack.pop_back();
                if (stack.empty()) {
                    root = std::move(done);
                } else {
                    deliver(stack.back(), std::move(done));
                }
                continue;
            }
            if (frame.isDict && !frame.keyElement) {
                if (kindOf(child) != Kind::Key) {
                    return fail(child, "expected <key> inside <dict>, found " + tag(child));
                }
                frame.key.clear();
                if (!readText(child, frame.key)) {
                    return false;
                }
                frame.keyElement = child;
                continue;
            }
            const size_t depthBefore = stack.size();
            if (!openValue(child, &frame, stack, scalar)) {
                return false;
            }
            if (stack.size() == depthBefore) {
                deliver(stack.back(), std::move(scalar));
            }
        }
        return true;
    }

    // Reads a scalar element into scalar, or pushes a frame for a container. parent is the
    // frame the element is in (null for the root value); pushing may invalidate it.
    bool openValue(pugi::xml_node element, const Frame* parent, std::vector<Frame>& stack,
                   Value& scalar) {
        const Kind kind = kindOf(element);
        if (kind == Kind::Dict || kind == Kind::Array) {
            if (stack.size() >= PlistReader::kMaxDepth) {
                return fail(element, "nesting deeper than " +
                                         std::to_string(PlistReader::kMaxDepth) +
                                         " levels of <dict> and <array>");
            }
            Frame frame;
            frame.element = element;
            frame.cursor = element.first_child();
            frame.isDict = kind == Kind::Dict;
            stack.push_back(std::move(frame));
            return true;
        }
        if (kind == Kind::Key || kind == Kind::Unknown) {
            const std::string where = !parent          ? std::string("inside <plist>")
                                      : parent->isDict ? "for key " + XmlText::quoted(parent->key)
                                                       : std::string("inside <array>");
            return fail(element, "expected a value " + where + ", found " + tag(element));
        }
        std::string text;
        if (!readText(element, text)) {
            return false;
        }
        switch (kind) {
            case Kind::String:
                scalar = Value(std::move(text));
                return true;
            case Kind::Integer: {
                int64_t integer = 0;
                switch (parseInteger(text, integer)) {
                    case IntegerStatus::Ok:
                        scalar = Value(integer);
                        return true;
                    case IntegerStatus::OutOfRange:
                        return fail(element, "integer " + XmlText::quoted(text) +
                                                 " is outside the 64-bit range");
                    case IntegerStatus::Malformed:
                        return fail(element, "expected an integer in <integer>, found " +
                                                 XmlText::quoted(text));
                }
                return false;
            }
            case Kind::Real: {
                double real = 0.0;
                if (!parseReal(text, real)) {
                    return fail(element,
                                "expected a real number in <real>, found " + XmlText::quoted(text));
                }
                scalar = Value(real);
                return true;
            }
            case Kind::True:
            case Kind::False:
                if (!isBlank(text)) {
                    return fail(element, std::string("expected <") + element.name() +
                                             "/> to be empty, found " + XmlText::quoted(text));
                }
                scalar = Value(kind == Kind::True);
                return true;
            case Kind::Date: {
                std::optional<Value> date = Value::makeDate(text);
                if (!date) {
                    return fail(element,
                                "expected a date like 2024-01-31T12:00:00Z in <date>, found " +
                                    XmlText::quoted(text));
                }
                scalar = std::move(*date);
                return true;
            }
            case Kind::Data: {
                ValueData bytes;
                std::string problem;
                if (!decodeBase64(text, bytes, problem)) {
                    return fail(element, "bad base64 in <data>: " + problem);
                }
                scalar = Value(std::move(bytes));
                return true;
            }
            default:
                return false;
        }
    }

    static void deliver(Frame& parent, Value value) {
        if (parent.isDict) {
            parent.dict.set(parent.key, std::move(value));
            parent.keyElement = pugi::xml_node();
        } else {
            parent.array.push_back(std::move(value));
        }
    }

    // The decoded text of an element that holds only character data.
    bool readText(pugi::xml_node element, std::string& out) {
        std::string problem;
        for (pugi::xml_node child : element.children()) {
            switch (child.type()) {
                case pugi::node_pcdata:
                    if (!XmlText::appendDecoded(child.value(), out, problem)) {
                        return fail(child, problem + " in " + tag(element));
                    }
                    break;
                case pugi::node_cdata:
                    out += child.value();
                    break;
                case pugi::node_element:
                    return fail(child,
                                "unexpected element " + tag(child) + " inside " + tag(element));
                default:
                    break;
            }
        }
        if (!XmlText::isCarriable(out, problem)) {
            return fail(element, problem + " in " + tag(element));
        }
        return true;
    }

    bool fail(pugi::xml_node node, const std::string& message) {
        return failAt(node.offset_debug(), message);
    }

    bool failAt(ptrdiff_t offset, const std::string& message) {
        return failOnLine(lineAt(offset), message);
    }

    // Reports stray text at the line where it starts, not where the whitespace before it does.
    bool failOnText(pugi::xml_node node, const std::string& where) {
        const std::string_view text = node.value();
        const size_t start = std::min(text.find_first_not_of(" \t\r\n"), text.size());
        const auto breaks =
            static_cast<size_t>(std::count(text.begin(), text.begin() + start, '\n'));
        return failOnLine(lineAt(node.offset_debug()) + breaks,
                          "unexpected text " + XmlText::quoted(trimmed(text)) + " " + where);
    }

    bool failOnLine(size_t line, const std::string& message) {
        error_ = std::string(source_) + ":" + std::to_string(line) + ": " + message;
        return false;
    }

    // The line of a byte offset into the input, counting from 1.
    size_t lineAt(ptrdiff_t offset) const {
        const auto end =
            std::min(static_cast<size_t>(std::max<ptrdiff_t>(offset, 0)), text_.size());
        return 1 + static_cast<size_t>(std::count(text_.begin(), text_.begin() + end, '\n'));
    }

    std::string_view text_;
    std::string_view source_;
    std::string error_;
};

// The shape nearly every property list has, read in one pass straight into Values: the
// declaration and DOCTYPE of the usual prologue (or none), then elements of the property-list
// vocabulary without attributes, comments, CDATA, processing instructions or carriage returns,
// and text without control characters. On anything else, and on any error, it gives up, and
// TreeBuilder reads the text from the start; so what a reading gives, value or error, is
// always what TreeBuilder gives.
class QuickReader final {
public:
    explicit QuickReader(std::string_view text)
        : p_(text.data()), end_(text.data() + text.size()), last_(end_) {}

    bool read(Value& root) {
        const char* const start = p_;
        while (last_ > p_ && isXmlSpace(last_[-1])) {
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
        return p_ == end_;
    }

private:
    // Containers at depths below this remember their size, and the next one at the same depth
    // reserves as much (up to kMaxReserve): siblings tend to be alike, as frames of a sheet are.
    static constexpr size_t kHintedDepths = 8;
    static constexpr uint32_t kMaxReserve = 256;

    size_t left() const { return static_cast<size_t>(end_ - p_); }
    bool at(std::string_view s) const {
        return left() >= s.size() && std::memcmp(p_, s.data(), s.size()) == 0;
    }
    bool eat(std::string_view s) {
        if (!at(s)) {
            return false;
        }
        p_ += s.size();
        return true;
    }
    bool eat(char c) {
        if (p_ == end_ || *p_ != c) {
            return false;
        }
        ++p_;
        return true;
    }
    bool atEndTag() const { return left() >= 2 && p_[0] == '<' && p_[1] == '/'; }
    // A run of white space stops at last_ at the latest, so only one after it needs end_.
    void skipSpace() {
        if (p_ > last_) {
            p_ = end_;
            return;
        }
        for (; left() >= 8; p_ += 8) {
            const uint64_t other = ~spaceBytes(load8()) & kHighBits;
            if (other != 0) {
                p_ += std::countr_zero(other) / 8;
                return;
            }
        }
        while (kIsSpace[static_cast<uint8_t>(*p_)]) {
            ++p_;
        }
    }
    static constexpr std::array<bool, 256> kIsSpace = [] {
        std::array<bool, 256> table{};
        for (int c = 0; c < 256; ++c) {
            table[static_cast<size_t>(c)] = isXmlSpace(static_cast<char>(c));
        }
        return table;
    }();
    static bool isNameChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    // name="value" pairs, each after white space, up to the end of a tag.
    bool attributes() {
        while (p_ < end_ && isXmlSpace(*p_)) {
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

    // An optional declaration (first of all), an optional DOCTYPE without an internal
    // subset, white space, and the <plist> start tag.
    bool prologue() {
        if (eat("<?xml")) {
            if (p_ == end_ || !isXmlSpace(*p_) || !attributes() || !eat("?>")) {
                return false;
            }
        }
        skipSpace();
        if (eat("<!DOCTYPE")) {
            if (p_ == end_ || !isXmlSpace(*p_)) {
                return false;
            }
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

    // After optional white space, a start tag of the vocabulary; `empty_` tells <name/>.
    bool startTag(Kind& kind) {
        skipSpace();
        if (!eat('<')) {
            return false;
        }
        kind = name();
        return kind != Kind::Unknown && tagEnd();
    }

    // After optional white space, a <key> or <key/> start tag.
    bool keyTag() {
        skipSpace();
        return eat('<') && name<Kind::Key>() && tagEnd();
    }

    // After the name of a start tag: optional white space, and '>' or "/>".
    bool tagEnd() {
        empty_ = false;
        if (*p_ == '>') {  // a name is never the last character
            ++p_;
            return true;
        }
        skipSpace();
        empty_ = eat('/');
        return eat('>');
    }

    // At "</": the end tag of kKind, with optional white space before the '>'.
    template <Kind kKind>
    bool endTag() {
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

    // K when its name is at p_ (moving past it), Unknown otherwise.
    template <Kind K>
    Kind matched() {
        return name<K>() ? K : Kind::Unknown;
    }

    // The element name of the vocabulary at p_, when a character other than a letter follows
    // it; moves past the name. Unknown for any other name.
    Kind name() {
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
                return p_[1] == 'i'   ? matched<Kind::Dict>()
                       : p_[3] == 'e' ? matched<Kind::Date>()
                                      : matched<Kind::Data>();
            default:
                return Kind::Unknown;
        }
    }

    // Whether the name of kKind, followed by a character other than a letter, is at p_; moves
    // past the name when it is.
    template <Kind kKind>
    bool name() {
        constexpr std::string_view kName = nameOf(kKind);
        if (left() <= kName.size() || std::memcmp(p_, kName.data(), kName.size()) != 0 ||
            isNameChar(p_[kName.size()])) {
            return false;
        }
        p_ += kName.size();
        return true;
    }

    static constexpr std::string_view nameOf(Kind kind) {
        switch (kind) {
            case Kind::Dict:
                return "dict";
            case Kind::Array:
                return "array";
            case Kind::String:
                return "string";
            case Kind::Integer:
                return "integer";
            case Kind::Real:
                return "real";
            case Kind::True:
                return "true";
            case Kind::False:
                return "false";
            case Kind::Date:
                return "date";
            case Kind::Data:
                return "data";
            case Kind::Key:
                return "key";
            case Kind::Unknown:
                break;
        }
        return {};
    }

    static constexpr uint64_t kOnes = 0x0101010101010101;
    static constexpr uint64_t kLow7 = kOnes * 0x7F;
    static constexpr uint64_t kHighBits = kOnes * 0x80;

    // The eight bytes at p_ (at least eight left), the first in the low byte.
    uint64_t load8() const {
        uint64_t block;
        std::memcpy(&block, p_, 8);
        if constexpr (std::endian::native == std::endian::big) {
            block = __builtin_bswap64(block);
        }
        return block;
    }

    // Bit 7 of each byte of ascii (bytes below 0x80 only) set where that byte is c.
    static uint64_t asciiBytesEqual(uint64_t ascii, char c) {
        return ~((ascii ^ (kOnes * static_cast<uint8_t>(c))) + kLow7) & kHighBits;
    }

    // Bit 7 of each byte of x set where that byte is XML white space.
    static uint64_t spaceBytes(uint64_t x) {
        const uint64_t ascii = x & kLow7;  // bytes from 0x80 on are cleared below
        return (asciiBytesEqual(ascii, ' ') | asciiBytesEqual(ascii, '\t') |
                asciiBytesEqual(ascii, '\n') | asciiBytesEqual(ascii, '\r')) &
               ~x;
    }

    // Bit 7 of each byte of x (read in memory order from the low byte) set where that byte is
    // '<', '&', a control character, DEL or not ASCII.
    static uint64_t specialBytes(uint64_t x) {
        const uint64_t y = x & kLow7;  // each byte now below 0x80, so no sum below carries
        const uint64_t notControl = y + kOnes * (0x80 - 0x20);
        const uint64_t isDelete = y + kOnes;
        const uint64_t notAmpersand = (y ^ (kOnes * '&')) + kLow7;
        const uint64_t notLess = (y ^ (kOnes * '<')) + kLow7;
        return (x | ~notControl | isDelete | ~notAmpersand | ~notLess) & kHighBits;
    }

    static bool isSpecial(char c) {
        const auto byte = static_cast<uint8_t>(c);
        return byte < 0x20 || byte >= 0x7F || c == '&' || c == '<';
    }

    // Moves p_ to the next '<'. Sets reference when the text passed holds '&', and clears
    // plain when it holds a byte other than printable ASCII, tab and line feed. Fails at a
    // carriage return (line ends are normalised by the full reader) and when no '<' follows.
    bool scanText(bool& plain, bool& reference) {
        for (;;) {
            uint64_t special = 0;
            while (left() >= 8) {
                special = specialBytes(load8());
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

    // The text of an element that holds nothing else, checked, and its end tag. The view is
    // into the input, or into decoded when the text holds references.
    template <Kind kKind>
    bool text(std::string& decoded, std::string_view& out) {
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
            plain = false;
        }
        return plain || XmlText::isCarriable(out, problem);
    }

    // Reads the value of the element whose start tag was just read and hands store the
    // arguments that make it, so that it is made in place.
    template <class Store>
    bool readValue(Kind kind, size_t depth, const Store& store) {
        switch (kind) {
            case Kind::Dict: {
                std::vector<ValueDict::Entry> entries;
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
                    parseInteger(raw, integer) != IntegerStatus::Ok) {
                    return false;
                }
                store(integer);
                return true;
            }
            case Kind::Real: {
                std::string_view raw;
                double real = 0.0;
                if (!text<Kind::Real>(decoded_, raw) || !parseReal(raw, real)) {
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
                if (!text<Kind::Data>(decoded_, raw) || !decodeBase64(raw, bytes, problem)) {
                    return false;
                }
                store(std::move(bytes));
                return true;
            }
            case Kind::Key:
            case Kind::Unknown:
                break;
        }
        return false;
    }

    // Stores that make a value in place: under a dictionary's key, at an array's end, or as
    // the root.
    struct StoreEntry {
        std::vector<ValueDict::Entry>& entries;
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

    // The entries in file order, duplicate keys included (ValueDict::fromEntries settles them).
    bool readDict(size_t depth, std::vector<ValueDict::Entry>& entries) {
        if (empty_) {
            return true;
        }
        entries.reserve(reserveFor(depth));
        std::string_view key;
        std::string ownKey;  // a decoded key, apart from those of the dictionaries in its value
        const StoreEntry store{entries, key};
        for (skipSpace(); !atEndTag(); skipSpace()) {
            Kind kind;
            if (!keyTag() || !text<Kind::Key>(decodedKey_, key)) {
                return false;
            }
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

    bool readArray(size_t depth, ValueArray& array) {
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

    size_t reserveFor(size_t depth) const { return depth < kHintedDepths ? sizes_[depth] : 0; }
    void remember(size_t depth, size_t size) {
        if (depth < kHintedDepths) {
            sizes_[depth] = static_cast<uint32_t>(std::min<size_t>(size, kMaxReserve));
        }
    }

    const char* p_;
    const char* end_;
    const char* last_;        // the last byte that is not white space, once read() has found it
    bool empty_ = false;      // the last start tag read was <name/>
    std::string decoded_;     // a value's text with its references decoded
    std::string decodedKey_;  // the same for a key, which outlives its value's text
    std::array<uint32_t, kHintedDepths> sizes_{};
};

}  // namespace

PlistResult PlistReader::parse(std::string_view text, std::string_view sourceName) {
    if (text.size() > kMaxBytes) {
        return {Value(), std::string(sourceName) + ": too large (" + std::to_string(text.size()) +
                             " bytes, the limit is " + std::to_string(kMaxBytes) + ")"};
    }
    PlistResult quick;
    if (QuickReader(text).read(quick.value)) {
        return quick;
    }
    return TreeBuilder(text, sourceName).build();
}

PlistResult PlistReader::parse(std::span<const uint8_t> bytes, std::string_view sourceName) {
    return parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                 sourceName);
}

PlistResult PlistReader::readFile(const std::string& path, std::string_view sourceName) {
    const std::string_view source = sourceName.empty() ? std::string_view(path) : sourceName;
    std::string problem;
    const std::optional<std::string> text = FileUtils::readFileAtPath(path, kMaxBytes, &problem);
    if (!text) {
        return {Value(), std::string(source) + ": " + problem};
    }
    return parse(std::string_view(*text), source);
}

}  // namespace engine
