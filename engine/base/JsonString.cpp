/*
 * Builds JSON string literals by walking the text once: ASCII bytes are escaped or copied one at a
 * time, and longer characters are decoded through Utf8. The result is added to the caller's
 * string, whose earlier content stays.
 */
#include "engine/base/JsonString.h"

#include <cstdio>

#include "engine/base/Utf8.h"

namespace engine {
namespace {

void appendUnicodeEscape(std::string& out, char32_t unit) {
    char buffer[16];  // room for any unsigned value: "\\u", up to 8 hex digits and the end
    std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(unit));
    out += buffer;
}

// The short escape of an ASCII character, or null when it is written as it is or as \u00xx.
const char* shortEscape(char c) {
    switch (c) {
        case '"':
            return "\\\"";
        case '\\':
            return "\\\\";
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
        case '\b':
            return "\\b";
        case '\f':
            return "\\f";
        default:
            return nullptr;
    }
}

}  // namespace

void JsonString::append(std::string& out, std::string_view text, NonAscii nonAscii) {
    out += '"';
    for (size_t pos = 0; pos < text.size();) {
        // Unsigned, because a plain char may be negative for bytes from 0x80 up and would pass the
        // ASCII test.
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c < 0x80) {
            if (const char* escape = shortEscape(static_cast<char>(c)))
                out += escape;
            else if (c < 0x20 || c == 0x7F)
                appendUnicodeEscape(out, c);
            else
                out += static_cast<char>(c);
            ++pos;
            continue;
        }
        char32_t character = 0;
        const size_t length = Utf8::decode(text, pos, &character);
        if (nonAscii == NonAscii::Escape) {
            if (character >= 0x10000) {
                const char32_t offset = character - 0x10000;
                appendUnicodeEscape(out, 0xD800 + (offset >> 10));
                appendUnicodeEscape(out, 0xDC00 + (offset & 0x3FF));
            } else {
                appendUnicodeEscape(out, character);
            }
        } else if (character == Utf8::kReplacement && length == 1) {
            // Length 1 marks a malformed byte, replaced by the three bytes of U+FFFD. A U+FFFD
            // really present in the text has length 3 and is copied below.
            out += "\xEF\xBF\xBD";
        } else {
            out.append(text.substr(pos, length));
        }
        // decode returns at least 1, so the loop ends on malformed text too.
        pos += length;
    }
    out += '"';
}

std::string JsonString::quoted(std::string_view text, NonAscii nonAscii) {
    std::string out;
    append(out, text, nonAscii);
    return out;
}

}  // namespace engine
