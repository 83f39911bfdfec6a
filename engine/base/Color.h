#pragma once

#include <cstdint>

namespace engine {

// Both colours spell out their constructors, so that Color4B(r, g, b, a) builds with clang 14
// too, which has no parenthesized initialization of aggregates.
struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t red, uint8_t green, uint8_t blue) : r(red), g(green), b(blue) {}
    constexpr bool operator==(const Color3B&) const = default;

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    constexpr bool operator==(const Color4B&) const = default;

    constexpr Color3B rgb() const { return {r, g, b}; }
};

}  // namespace engine
