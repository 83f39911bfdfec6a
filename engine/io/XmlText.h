#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The text rules of XML 1.0 shared by the property-list reader and writer.
class XmlText final {
public:
    // True for the four characters XML counts as white space: blank, tab, line feed, return.
    static constexpr bool isSpace(char c) {
        constexpr uint64_t kSpaces =
            (1ULL << ' ') | (1ULL << '\t') | (1ULL << '\n') | (1ULL << '\r');
        const auto byte = static_cast<uint8_t>(c);
        return byte <= ' ' && ((kSpaces >> byte) & 1) != 0;
    }

    // True when text is only XML white space (or empty).
    static bool isBlank(std::string_view text);

    // text without the XML white space at either end.
    static std::string_view trimmed(std::string_view text);

    // Appends raw element text to out with the five predefined entities (&amp; &lt; &gt;
    // &quot; &apos;) and numeric character references decoded. On an unknown or malformed
    // reference returns false and sets problem.
    static bool appendDecoded(std::string_view raw, std::string& out, std::string& problem);

    // True when text is valid UTF-8 made only of characters XML 1.0 allows (no control
    // characters except tab, line feed and carriage return). Otherwise sets problem.
    static bool isCarriable(std::string_view text, std::string& problem);

    // Appends text with &, <, >, " and ' escaped, and carriage returns as &#13; so that an XML
    // reader gives back exactly text.
    static void appendEscaped(std::string_view text, std::string& out);

    // Quotes text for an error message: at most 40 bytes, control characters as \xNN.
    static std::string quoted(std::string_view text);
};

}  // namespace engine
