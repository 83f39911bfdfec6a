/*
 * Converts between raw XML text and plain strings, and checks what XML can carry. Decoding copies
 * the stretches between references and replaces each reference, accepting a numeric one only if
 * isXmlChar allows its code. Escaping works the other way but does not validate, so isCarriable is
 * the separate check for text about to be written. Failures are described in a string set by the
 * method that finds them, with the offending reference passed through quoted.
 */
#include "engine/io/XmlText.h"

#include "engine/base/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>

namespace engine {
namespace {

// Leaves out the surrogates (0xD800 to 0xDFFF), 0xFFFE and 0xFFFF, as well as zero and most other
// control characters.
bool isXmlChar(uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Does no checking of its own: c must have passed isXmlChar. U+00E9 takes the second branch: 0xC0
// | 3 gives 0xC3 and 0x80 | 0x29 gives 0xA9.
void appendUtf8(uint32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

bool XmlText::appendDecoded(std::string_view raw, std::string& out, std::string& problem) {
    static constexpr struct {
        std::string_view name;
        char character;
    } kEntities[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};

    // Enough for the whole result, as a reference is longer than the bytes it stands for: "&lt;"
    // is four bytes for one.
    out.reserve(out.size() + raw.size());
    size_t pos = 0;
    while (pos < raw.size()) {
        const size_t amp = raw.find('&', pos);
        if (amp == std::string_view::npos) {
            out.append(raw.substr(pos));
            break;
        }
        out.append(raw.substr(pos, amp - pos));
        const size_t semicolon = raw.find(';', amp);
        // Without a semicolon the name stays empty, matches no entity and ends in the error below.
        const std::string_view name = semicolon == std::string_view::npos
                                          ? std::string_view{}
                                          : raw.substr(amp + 1, semicolon - amp - 1);
        bool decoded = false;
        if (name.size() >= 2 && name[0] == '#') {
            const bool hex = name[1] == 'x';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            uint32_t code = 0;
            const auto [end, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            // Stopping short of the last digit is an error too, so "&#65a;" is refused; a number
            // too large for 32 bits is caught by the error code.
            if (!digits.empty() && digits[0] != '+' && digits[0] != '-' && error == std::errc{} &&
                end == digits.data() + digits.size() && isXmlChar(code)) {
                appendUtf8(code, out);
                decoded = true;
            }
        } else {
            for (const auto& entity : kEntities) {
                if (name == entity.name) {
                    out += entity.character;
                    decoded = true;
                    break;
                }
            }
        }
        if (!decoded) {
            // Shows the reference from '&' to ';', or up to 12 bytes when no semicolon ends it.
            // What was decoded before it stays in out.
            const size_t shown = semicolon == std::string_view::npos ? 12 : semicolon - amp + 1;
            problem = "unknown or malformed reference " + quoted(raw.substr(amp, shown));
            return false;
        }
        // Decoded characters are not read again: "&amp;lt;" gives '&', then copies "lt;", and the
        // result is the text "&lt;".
        pos = semicolon + 1;
    }
    return true;
}

bool XmlText::isCarriable(std::string_view text, std::string& problem) {
    size_t pos = 0;
    while (pos < text.size()) {
        char32_t c = 0;
        const size_t length = Utf8::decodeValid(text, pos, &c);
        if (length == 0) {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "invalid UTF-8 (byte 0x%02X at offset %zu)",
                          static_cast<uint8_t>(text[pos]), pos);
            problem = buffer;
            return false;
        }
        if (!isXmlChar(c)) {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "character U+%04X, which XML does not allow", c);
            problem = buffer;
            return false;
        }
        pos += length;
    }
    return true;
}

// Going byte by byte is sound for UTF-8, since the bytes of a multi-byte character are all 0x80 or
// above and match no case.
void XmlText::appendEscaped(std::string_view text, std::string& out) {
    out.reserve(out.size() + text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            // An XML reader turns a bare carriage return into a line feed; as a reference it
            // survives.
            case '\r':
                out += "&#13;";
                break;
            default:
                out += c;
        }
    }
}

std::string XmlText::quoted(std::string_view text) {
    constexpr size_t kMaxShown = 40;
    size_t shown = text.size();
    if (shown > kMaxShown) {
        shown = kMaxShown;
        // Do not cut a UTF-8 sequence.
        while (shown > 0 && (static_cast<uint8_t>(text[shown]) & 0xC0) == 0x80) {
            --shown;
        }
    }
    std::string result = "'";
    for (const char c : text.substr(0, shown)) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", byte);
            result += buffer;
        } else {
            result += c;
        }
    }
    result += shown < text.size() ? "'..." : "'";
    return result;
}

bool XmlText::isBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isSpace);
}

// The result is a view into the caller's text and lives no longer than that text.
std::string_view XmlText::trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace engine
