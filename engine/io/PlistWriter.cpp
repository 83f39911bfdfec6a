/*
 * Turns a Value tree into XML property list text, either as a whole document or as a bare element.
 * The public functions run a fresh DocumentWriter through a helper that owns the output and the
 * error text. The writer walks the tree recursively, appending to one string and indenting with
 * one tab per level. The first value that cannot be represented stops the walk, and the partial
 * text is discarded, so callers get complete text or none.
 */
#include "engine/io/PlistWriter.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/base/FloatText.h"
#include "engine/io/PlistReader.h"
#include "engine/io/XmlText.h"

namespace engine {
namespace {

constexpr std::string_view kPrologue =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";
constexpr std::string_view kEpilogue = "</plist>\n";
// Base64 characters per line inside <data>.
constexpr size_t kDataLineLength = 68;

// Shortest round-trip digits; a decimal point is added to whole numbers ("1.0") and the
// non-finite values use the spellings plistlib writes.
void appendReal(double real, std::string& out) {
    // Non-finite values return before the digit check below, which would otherwise append ".0" to
    // a text without a point or an exponent.
    if (std::isnan(real)) {
        out += "nan";
        return;
    }
    if (std::isinf(real)) {
        out += real < 0 ? "-inf" : "inf";
        return;
    }
    char buffer[64];
    const auto [end, error] = FloatText::write(buffer, buffer + sizeof buffer, real);
    const std::string_view digits(buffer, static_cast<size_t>(end - buffer));
    out += digits;
    // An exponent already marks the text as a real, so a form like "1e+22" stays as it is and only
    // bare digits such as "5" become "5.0".
    if (digits.find_first_of(".e") == std::string_view::npos) {
        out += ".0";
    }
}

void appendBase64(const ValueData& bytes, std::string_view indent, std::string& out) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string encoded;
    // The size is rounded up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    encoded.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The last group may hold fewer than three bytes; the missing ones remain zero bits.
        const size_t count = std::min<size_t>(3, bytes.size() - i);
        uint32_t bits = static_cast<uint32_t>(bytes[i]) << 16;
        if (count > 1) {
            bits |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        }
        if (count > 2) {
            bits |= bytes[i + 2];
        }
        for (size_t k = 0; k < 4; ++k) {
            // A group of count bytes needs count + 1 characters, and '=' fills the rest. One byte
            // gives two characters and "==", two bytes give three and "=".
            encoded += k <= count ? kAlphabet[(bits >> (18 - 6 * k)) & 0x3F] : '=';
        }
    }
    // Sixty bytes encode to 80 characters, written as lines of 68 and 12; append stops at the end
    // of the string by itself. Empty data writes no line at all.
    for (size_t pos = 0; pos < encoded.size(); pos += kDataLineLength) {
        out += indent;
        out.append(encoded, pos, kDataLineLength);
        out += '\n';
    }
}

// Holds pointers to the caller's output and error strings for the length of one call, so the
// recursive functions need not pass them along. writeElement sets both and must therefore run
// before any private function; write gets there by calling it.
class DocumentWriter final {
public:
    bool write(const Value& root, std::string& out, std::string& error) {
        out.append(kPrologue);
        if (!writeElement(root, out, error)) {
            return false;
        }
        out.append(kEpilogue);
        return true;
    }

    bool writeElement(const Value& value, std::string& out, std::string& error) {
        out_ = &out;
        error_ = &error;
        return writeValue(value, 0);
    }

private:
    bool writeValue(const Value& value, size_t depth) {
        std::string& out = *out_;
        // The indent is written here for the opening tag of every kind of value, so callers must
        // not add one of their own.
        out.append(depth, '\t');
        switch (value.type()) {
            case Value::Type::Null:
                // A null anywhere in the tree fails the whole write; it is not skipped, which
                // inside a dictionary would leave a key without a value.
                return fail("a null value has no property-list form");
            case Value::Type::Bool:
                out += value.asBool() ? "<true/>\n" : "<false/>\n";
                return true;
            case Value::Type::Integer: {
                char buffer[32];
                const auto [end, error] =
                    std::to_chars(buffer, buffer + sizeof buffer, value.asInt());
                out += "<integer>";
                out.append(buffer, end);
                out += "</integer>\n";
                return true;
            }
            case Value::Type::Real:
                out += "<real>";
                appendReal(value.asDouble(), out);
                out += "</real>\n";
                return true;
            case Value::Type::String:
                return writeText("string", value.asString());
            case Value::Type::Date:
                out += "<date>";
                out += value.asDate();
                out += "</date>\n";
                return true;
            case Value::Type::Data: {
                out += "<data>\n";
                // The encoded lines and the closing tag share the indent of the opening tag. The
                // reader drops white space inside base64, so this layout does not change the
                // bytes.
                const std::string indent(depth, '\t');
                appendBase64(value.asData(), indent, out);
                out += indent;
                out += "</data>\n";
                return true;
            }
            case Value::Type::Array:
                return writeContainer(value, depth);
            case Value::Type::Dictionary:
                return writeContainer(value, depth);
        }
        return fail("unknown value type");
    }

    bool writeContainer(const Value& value, size_t depth) {
        std::string& out = *out_;
        // The root container has depth 0, so depths 0 to 511 give the 512 levels PlistReader
        // accepts, and output is never nested too deeply to be read back. The test precedes the
        // empty case, so an empty container at depth 512 fails too. It also bounds the recursion.
        if (depth >= PlistReader::kMaxDepth) {
            return fail("nesting deeper than " + std::to_string(PlistReader::kMaxDepth) +
                        " levels of <dict> and <array>");
        }
        const bool isDict = value.isDictionary();
        const std::string_view name = isDict ? "dict" : "array";
        if (isDict ? value.asDictionary().empty() : value.asArray().empty()) {
            out += '<';
            out += name;
            out += "/>\n";
            return true;
        }
        out += '<';
        out += name;
        out += ">\n";
        if (isDict) {
            for (const auto& [key, child] : value.asDictionary()) {
                // writeText adds no indent, so the key gets one here, while writeValue indents the
                // child itself.
                out.append(depth + 1, '\t');
                if (!writeText("key", key) || !writeValue(child, depth + 1)) {
                    return false;
                }
            }
        } else {
            for (const Value& child : value.asArray()) {
                if (!writeValue(child, depth + 1)) {
                    return false;
                }
            }
        }
        out.append(depth, '\t');
        out += "</";
        out += name;
        out += ">\n";
        return true;
    }

    // <name>escaped text</name> and a line feed; the indent is already written.
    bool writeText(std::string_view name, std::string_view text) {
        std::string problem;
        // Escaping cannot help with text that XML is unable to carry, so this is checked before
        // the element is begun. Keys and string values both pass through here, and name tells the
        // message which one it was.
        if (!XmlText::isCarriable(text, problem)) {
            return fail("a " + std::string(name) + " " + XmlText::quoted(text) + " holds " +
                        problem);
        }
        std::string& out = *out_;
        out += '<';
        out += name;
        out += '>';
        XmlText::appendEscaped(text, out);
        out += "</";
        out += name;
        out += ">\n";
        return true;
    }

    bool fail(std::string message) {
        *error_ = std::move(message);
        return false;
    }

    std::string* out_ = nullptr;
    std::string* error_ = nullptr;
};

// What `writing` puts in a new text, or nullopt with *error set to why it failed.
template <typename Writing>
std::optional<std::string> written(Writing writing, std::string* error) {
    std::string out;
    std::string problem;
    // The callback fills local strings, so a failure halfway drops the unfinished output. The
    // reason is handed over only if the caller supplied an error string; passing null is allowed.
    if (!writing(out, problem)) {
        if (error) {
            *error = std::move(problem);
        }
        return std::nullopt;
    }
    return out;
}

}  // namespace

std::optional<std::string> PlistWriter::write(const Value& root, std::string* error) {
    return written([&](std::string& out,
                       std::string& problem) { return DocumentWriter().write(root, out, problem); },
                   error);
}

// Gives the element alone, without prologue or closing plist tag, starting at depth 0 and ending
// with a line feed.
std::optional<std::string> PlistWriter::writeElement(const Value& value, std::string* error) {
    return written(
        [&](std::string& out, std::string& problem) {
            return DocumentWriter().writeElement(value, out, problem);
        },
        error);
}

}  // namespace engine
