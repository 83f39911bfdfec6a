/*
 * Decodes UTF-8 strictly in decodeValid; decode builds on it by turning each failure into a
 * one-byte replacement character, and toCodepoints repeats that over a whole text.
 */
#include "engine/base/Utf8.h"

#include <cstdint>

namespace engine {

size_t Utf8::decodeValid(std::string_view text, size_t pos, char32_t* character) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(pos);
    if (lead < 0x80) {
        *character = lead;
        return 1;
    }
    size_t length;
    char32_t minimum;
    char32_t c;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, minimum = 0x80, c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, c = lead & 0x07;
    } else {
        // A stray continuation byte, or a lead byte of 0xF8 or more.
        return 0;
    }
    if (pos + length > text.size())
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        c = (c << 6) | (byte(pos + i) & 0x3F);
    }
    // The minimum catches overlong forms: C0 80 decodes to 0, below 0x80.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    *character = c;
    return length;
}

size_t Utf8::decode(std::string_view text, size_t pos, char32_t* character) {
    const size_t length = decodeValid(text, pos, character);
    if (length > 0)
        return length;
    *character = kReplacement;
    return 1;
}

std::u32string Utf8::toCodepoints(std::string_view text) {
    std::u32string out;
    // A character takes at least one byte, so this is enough room.
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        char32_t c;
        pos += decode(text, pos, &c);
        out += c;
    }
    return out;
}

}  // namespace engine
