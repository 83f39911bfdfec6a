#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Walking UTF-8 text one character at a time.
class Utf8 final {
public:
    static constexpr char32_t kReplacement = 0xFFFD;

    // Decodes the character at text[pos] into *character and returns its length in bytes.
    // A malformed sequence (truncated, overlong, a surrogate, beyond U+10FFFF, a stray
    // continuation byte) gives U+FFFD and a length of 1, so a walk always moves on.
    // `pos` must be below text.size().
    static size_t decode(std::string_view text, size_t pos, char32_t* character);
    // The same, but a malformed sequence gives 0 and leaves *character alone.
    static size_t decodeValid(std::string_view text, size_t pos, char32_t* character);

    // Every character of text, malformed bytes as U+FFFD.
    static std::u32string toCodepoints(std::string_view text);
};

}  // namespace engine
