/*
 * Turns the text of an XML property list into a Value tree, or into a single error message that
 * carries the source name and a line number. pugixml first parses the whole text into a document;
 * the prologue and the single root value are checked next, and only then is the tree built.
 * Building walks the document with an explicit stack of open containers instead of recursion, so
 * nesting uses heap memory and not the call stack. Each step returns false on failure after its
 * message is stored in error_, and callers pass that false straight up, so the first problem ends
 * the read.
 */
#include "engine/io/FullPlistReader.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/io/PlistScalarText.h"
#include "engine/io/XmlText.h"

namespace engine {
namespace {

// Whitespace pcdata is kept so that <string>  </string> reads as two blanks; entities are
// decoded by XmlText so that unknown ones are errors; the prologue is kept to check it.
constexpr unsigned kParseFlags = pugi::parse_cdata | pugi::parse_eol | pugi::parse_ws_pcdata |
                                 pugi::parse_declaration | pugi::parse_doctype | pugi::parse_pi |
                                 pugi::parse_fragment;

std::string tag(pugi::xml_node element) {
    return std::string("<") + element.name() + ">";
}

}  // namespace

// One container that is still open. isDict decides which of array and dict is filled; the other
// stays empty. In a dict, key and keyElement hold their values while a nested container is read on
// the frames above, so the finished child can still be stored under the right key.
struct FullPlistReader::Frame {
    pugi::xml_node element;
    pugi::xml_node cursor;  // next child to look at
    bool isDict = false;
    ValueArray array;
    ValueDict dict;
    std::string key;
    pugi::xml_node keyElement;  // set while a key waits for its value
};

FullPlistReader::FullPlistReader(std::string_view text, std::string_view source)
    : text_(text), source_(source) {}

PlistResult FullPlistReader::read(std::string_view text, std::string_view sourceName) {
    FullPlistReader reader(text, sourceName);
    PlistResult result;
    // error_ is read only on failure, and the value is reset then, so a caller never sees a
    // partial tree beside an error.
    if (!reader.buildInto(result.value)) {
        result.value = Value();
        result.error = std::move(reader.error_);
    }
    return result;
}

bool FullPlistReader::buildInto(Value& root) {
    // Must run before parsing: pugixml hands out names and values as NUL-terminated strings, so a
    // NUL inside a value would silently cut it short.
    if (const void* nul = std::memchr(text_.data(), '\0', text_.size())) {
        return failAt(static_cast<const char*>(nul) - text_.data(),
                      "NUL byte, which XML does not allow");
    }
    pugi::xml_document document;
    // load_buffer parses a copy, so text_ stays unchanged for counting lines. Naming UTF-8
    // outright turns off encoding detection, and the offsets pugixml reports are then byte offsets
    // into text_.
    const pugi::xml_parse_result parsed =
        document.load_buffer(text_.data(), text_.size(), kParseFlags, pugi::encoding_utf8);
    if (!parsed) {
        return failAt(parsed.offset, std::string("malformed XML (") + parsed.description() + ")");
    }
    pugi::xml_node plist;
    if (!findPlistElement(document, plist)) {
        return false;
    }
    pugi::xml_node rootElement;
    pugi::xml_node cursor = plist.first_child();
    // A true return with an empty rootElement means the plist element holds nothing but blanks;
    // stray text has already failed here.
    if (!nextElement(plist, cursor, rootElement)) {
        return false;
    }
    if (!rootElement) {
        return fail(plist, "expected a value inside <plist>, found nothing");
    }
    // Looks past the root value before anything is built, so a second value or trailing text is
    // refused even when the first value is well formed.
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

// Checks the top level of the document and sets plist to its one plist element. Parsing as a
// fragment lets text without a root element, or with several, get this far, so these cases get
// their own messages here. Processing instructions are passed over.
bool FullPlistReader::findPlistElement(const pugi::xml_document& document, pugi::xml_node& plist) {
    bool first = true;
    for (pugi::xml_node node : document.children()) {
        switch (node.type()) {
            case pugi::node_declaration:
                // Blank text is kept as a node and clears first too, so even an empty line ahead
                // of the declaration is refused.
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
                if (!XmlText::isBlank(node.value())) {
                    return failOnText(node, "outside the <plist> element");
                }
                break;
            case pugi::node_element:
                if (plist) {
                    return fail(node,
                                "unexpected element " + tag(node) + " after the <plist> element");
                }
                if (std::strcmp(node.name(), "plist") != 0) {
                    return fail(node, "expected <plist> as the root element, found " + tag(node));
                }
                plist = node;
                break;
            default:
                break;
        }
        first = false;
    }
    if (!plist) {
        // There is no node to point at, so the end of the text serves as the position.
        return failAt(static_cast<ptrdiff_t>(text_.size()),
                      "expected a <plist> element, found none");
    }
    return true;
}

// Moves cursor past blanks to the next child element and leaves it on the sibling after that.
// Running out of children is not a failure: it returns true with element empty, so callers must
// test both. False means non-blank text stood between the elements.
bool FullPlistReader::nextElement(pugi::xml_node parent, pugi::xml_node& cursor,
                                  pugi::xml_node& element) {
    for (; cursor; cursor = cursor.next_sibling()) {
        const pugi::xml_node_type type = cursor.type();
        if (type == pugi::node_element) {
            element = cursor;
            cursor = cursor.next_sibling();
            return true;
        }
        if ((type == pugi::node_pcdata || type == pugi::node_cdata) &&
            !XmlText::isBlank(cursor.value())) {
            return failOnText(cursor, "inside " + tag(parent));
        }
    }
    element = pugi::xml_node();
    return true;
}

// Builds the tree one child per turn of the loop. For a dict whose key "a" holds an array of the
// integer 1: the dict's frame is pushed, "a" is kept in it, the array's frame is pushed, and 1 is
// appended there. The array then runs out of children, is popped and stored under "a"; the dict
// runs out next and becomes root.
bool FullPlistReader::readTree(pugi::xml_node element, Value& root) {
    std::vector<Frame> stack;
    Value scalar;
    if (!openValue(element, nullptr, stack, scalar)) {
        return false;
    }
    // No frame was pushed, so the root is a scalar and is already complete.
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
            // The dict ended while a key was still waiting. The error points at that key, not at
            // the closing tag.
            if (frame.keyElement) {
                return fail(frame.keyElement, "expected a value for key " +
                                                  XmlText::quoted(frame.key) + ", found </dict>");
            }
            // The contents must be moved out before pop_back destroys the frame; frame must not be
            // used after it.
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
            if (PlistVocabulary::kindNamed(child.name()) != Kind::Key) {
                return fail(child, "expected <key> inside <dict>, found " + tag(child));
            }
            // readText appends, so the previous key has to be cleared first.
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
        // An unchanged depth means openValue filled scalar; otherwise the new container is
        // delivered later, when it closes. The push may have moved the frames, so the parent is
        // fetched again with stack.back() instead of through frame.
        if (stack.size() == depthBefore) {
            deliver(stack.back(), std::move(scalar));
        }
    }
    return true;
}

// Starts one value: a container is pushed on stack and scalar is left alone, while a simple value
// goes into scalar and stack is left alone. parent is null for the root value and otherwise points
// into stack, so it must not be used once a frame has been pushed.
bool FullPlistReader::openValue(pugi::xml_node element, const Frame* parent,
                                std::vector<Frame>& stack, Value& scalar) {
    const Kind kind = PlistVocabulary::kindNamed(element.name());
    if (kind == Kind::Dict || kind == Kind::Array) {
        // Tested before the push, so exactly kMaxDepth containers may be open at once and the next
        // one is refused.
        if (stack.size() >= PlistReader::kMaxDepth) {
            return fail(element, "nesting deeper than " + std::to_string(PlistReader::kMaxDepth) +
                                     " levels of <dict> and <array>");
        }
        Frame frame;
        frame.element = element;
        frame.cursor = element.first_child();
        frame.isDict = kind == Kind::Dict;
        stack.push_back(std::move(frame));
        return true;
    }
    // A key element lands here when it stands in an array, is the root value, or follows another
    // key that has no value yet.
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
            switch (PlistScalarText::parseInteger(text, integer)) {
                case PlistScalarText::IntegerStatus::Ok:
                    scalar = Value(integer);
                    return true;
                case PlistScalarText::IntegerStatus::OutOfRange:
                    return fail(element, "integer " + XmlText::quoted(text) +
                                             " is outside the 64-bit range");
                case PlistScalarText::IntegerStatus::Malformed:
                    return fail(element,
                                "expected an integer in <integer>, found " + XmlText::quoted(text));
            }
            return false;
        }
        case Kind::Real: {
            double real = 0.0;
            if (!PlistScalarText::parseReal(text, real)) {
                return fail(element,
                            "expected a real number in <real>, found " + XmlText::quoted(text));
            }
            scalar = Value(real);
            return true;
        }
        case Kind::True:
        case Kind::False:
            // Blank content is accepted, so a pair of opening and closing tags with only spaces
            // between them counts as empty.
            if (!XmlText::isBlank(text)) {
                return fail(element, std::string("expected <") + element.name() +
                                         "/> to be empty, found " + XmlText::quoted(text));
            }
            scalar = Value(kind == Kind::True);
            return true;
        case Kind::Date: {
            std::optional<Value> date = Value::makeDate(text);
            if (!date) {
                return fail(element, "expected a date like 2024-01-31T12:00:00Z in <date>, found " +
                                         XmlText::quoted(text));
            }
            scalar = std::move(*date);
            return true;
        }
        case Kind::Data: {
            ValueData bytes;
            std::string problem;
            if (!PlistScalarText::decodeBase64(text, bytes, problem)) {
                return fail(element, "bad base64 in <data>: " + problem);
            }
            scalar = Value(std::move(bytes));
            return true;
        }
        default:
            return false;
    }
}

// Stores a finished value in its container. For a dict, a key must be waiting; clearing keyElement
// makes readTree demand a key as the next child.
void FullPlistReader::deliver(Frame& parent, Value value) {
    if (parent.isDict) {
        parent.dict.set(parent.key, std::move(value));
        parent.keyElement = pugi::xml_node();
    } else {
        parent.array.push_back(std::move(value));
    }
}

// Appends the element's text to out, joining all its pieces, so text split by a comment or a CDATA
// section reads as one string. Entities are decoded in ordinary text only; CDATA is taken
// literally. A nested element is an error.
bool FullPlistReader::readText(pugi::xml_node element, std::string& out) {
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
                return fail(child, "unexpected element " + tag(child) + " inside " + tag(element));
            default:
                break;
        }
    }
    // Checked on the joined, decoded text, so characters that came from entities or CDATA are
    // covered as well.
    if (!XmlText::isCarriable(out, problem)) {
        return fail(element, problem + " in " + tag(element));
    }
    return true;
}

// Like the other fail functions, always returns false, so that a caller can report and leave in
// one statement.
bool FullPlistReader::fail(pugi::xml_node node, const std::string& message) {
    return failAt(node.offset_debug(), message);
}

bool FullPlistReader::failAt(ptrdiff_t offset, const std::string& message) {
    return failOnLine(lineAt(offset), message);
}

bool FullPlistReader::failOnText(pugi::xml_node node, const std::string& where) {
    const std::string_view text = node.value();
    // find_first_not_of gives npos for blank text; the clamp keeps the iterator below within
    // range.
    const size_t start = std::min(text.find_first_not_of(" \t\r\n"), text.size());
    const auto breaks = static_cast<size_t>(std::count(text.begin(), text.begin() + start, '\n'));
    return failOnLine(lineAt(node.offset_debug()) + breaks,
                      "unexpected text " + XmlText::quoted(XmlText::trimmed(text)) + " " + where);
}

bool FullPlistReader::failOnLine(size_t line, const std::string& message) {
    error_ = std::string(source_) + ":" + std::to_string(line) + ": " + message;
    return false;
}

size_t FullPlistReader::lineAt(ptrdiff_t offset) const {
    const auto end = std::min(static_cast<size_t>(std::max<ptrdiff_t>(offset, 0)), text_.size());
    return 1 + static_cast<size_t>(std::count(text_.begin(), text_.begin() + end, '\n'));
}

}  // namespace engine
