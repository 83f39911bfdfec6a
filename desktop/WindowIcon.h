#pragma once

#include <cstdint>
#include <span>

// The game's window icon, built into the executable: the desktop icon's 128 px picture.
class WindowIcon final {
public:
    // PNG bytes, alive for the whole run.
    static std::span<const uint8_t> png();
};
