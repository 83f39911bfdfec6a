#pragma once

#include <array>
#include <optional>
#include <string>

// Where the game starts instead of the splash, for designers and testers.
struct StartOptions {
    // --play CATEGORY LEVEL DIFFICULTY MODE: straight into a play, the game
    // manager set as the menu screens would set it.
    std::optional<std::array<int, 4>> play;

    bool any() const { return play.has_value(); }
};

// Applies the options right after launch; false with `error` set when they
// name something the catalogue does not have.
bool applyStartOptions(const StartOptions& options, std::string* error);
