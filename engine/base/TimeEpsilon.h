#pragma once

namespace engine {

// Seconds by which a sum of frame steps may fall short of a due time and still have reached it:
// the sum rounds, and a step that lands on the time must count.
inline constexpr double kTimeEpsilon = 1e-6;

}  // namespace engine
