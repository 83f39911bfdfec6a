#pragma once

#include <string>
#include <string_view>

namespace engine {

// Writes text as a JSON string literal, quotes included: `"` and `\` escaped, the short escapes
// \n \r \t \b \f, and \u00xx for the other control characters and DEL. A malformed UTF-8 byte
// is written as U+FFFD, so the literal is always valid JSON.
class JsonString final {
public:
    enum class NonAscii {
        Keep,    // characters beyond ASCII stay UTF-8
        Escape,  // written as \uxxxx (a surrogate pair beyond U+FFFF), as Python's json.dumps
    };

    static void append(std::string& out, std::string_view text, NonAscii nonAscii = NonAscii::Keep);
    static std::string quoted(std::string_view text, NonAscii nonAscii = NonAscii::Keep);
};

}  // namespace engine
