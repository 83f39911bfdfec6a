#include "engine/base/FloatText.h"

#include <fast_float/fast_float.h>

#include <cmath>

namespace engine {
namespace {

template <typename Real>
std::from_chars_result parseReal(const char* first, const char* last, Real& value) {
    Real read = 0;
    const fast_float::from_chars_result result = fast_float::from_chars(first, last, read);
    if (result.ec != std::errc()) {
        return {result.ptr, result.ec};
    }
    const char* digits = first != last && *first == '-' ? first + 1 : first;
    const bool numeral = digits != last && (*digits == '.' || (*digits >= '0' && *digits <= '9'));
    if (numeral && std::isinf(read)) {
        return {result.ptr, std::errc::result_out_of_range};
    }
    if (numeral && read == 0) {
        for (const char* p = digits; p != result.ptr && *p != 'e' && *p != 'E'; ++p) {
            if (*p >= '1' && *p <= '9') {
                return {result.ptr, std::errc::result_out_of_range};
            }
        }
    }
    value = read;
    return {result.ptr, std::errc()};
}

}  // namespace

std::from_chars_result FloatText::parse(const char* first, const char* last, float& value) {
    return parseReal(first, last, value);
}

std::from_chars_result FloatText::parse(const char* first, const char* last, double& value) {
    return parseReal(first, last, value);
}

}  // namespace engine
