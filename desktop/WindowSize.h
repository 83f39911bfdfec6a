#pragma once

#include <optional>
#include <string>
#include <string_view>

// The size of the game's window in window points, as `--window WIDTHxHEIGHT` gives it.
struct WindowSize {
    static constexpr int kSmallest = 160;
    static constexpr int kLargest = 16384;

    // Reads "WIDTHxHEIGHT" ("1280x720"; an upper-case X does too), each side a
    // whole number from kSmallest to kLargest. Nullopt with `error` saying why.
    static std::optional<WindowSize> parse(std::string_view text, std::string* error);

    int width = 960;
    int height = 640;
};
