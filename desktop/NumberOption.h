#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The numbers of the command line (--epoch, --monkey, --events): the whole text must be a plain
// decimal number inside the option's range, else a sentence says what is wrong and names the
// range, so that no value is wrapped, rounded into range or left not a number.
class NumberOption final {
public:
    // A finite decimal number ("12", "1.5e9") from lowest to highest.
    static std::optional<double> real(std::string_view text, double lowest, double highest,
                                      std::string* error);
    // Decimal digits only, with a value from lowest to highest.
    static std::optional<uint64_t> whole(std::string_view text, uint64_t lowest, uint64_t highest,
                                         std::string* error);
};
