#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/io/Value.h"

namespace engine {

// The text forms of <integer>, <real> and <data>, shared by the quick and the full reader.
class PlistScalarText final {
public:
    enum class IntegerStatus { Ok, Malformed, OutOfRange };

    // Decimal with an optional sign, or hexadecimal after "0x"/"0X", as Python's plistlib
    // reads; white space around it is allowed. Sets out only on Ok.
    static IntegerStatus parseInteger(std::string_view raw, int64_t& out);

    // The decimal forms Python's float() reads (without '_'), plus nan, inf and infinity in any
    // case, with white space around them. Values beyond the double range become infinity or
    // zero, as there. Sets out only on success.
    static bool parseReal(std::string_view raw, double& out);

    // Base64 with white space anywhere; the length must be whole groups of four, '=' only as
    // padding. On failure returns false and sets problem.
    static bool decodeBase64(std::string_view text, ValueData& out, std::string& problem);
};

}  // namespace engine
