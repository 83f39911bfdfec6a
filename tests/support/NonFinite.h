#pragma once

#include <limits>

namespace testsupport {

// The values a reader of numbers must refuse or keep as they are.
inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

}  // namespace testsupport
