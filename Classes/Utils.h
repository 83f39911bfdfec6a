#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

// Screen-scaling helpers and the two process-wide scale factors (1.0 at start).
class Utils final {
public:
    // The window size in design units (960 x 640 after launch).
    static engine::Size windowSize();
    // Stretches a node so that its content covers the window exactly (the
    // aspect ratio is not kept) and stores the two factors.
    static void scaleSprite(engine::Node* node);
    // Shrinks a node, axis by axis, to be no larger than `size`; never enlarges.
    static void scaleGameTitle(engine::Node* node, engine::Size size);
    // The countdown text "MM : SS" (whole hours dropped): 65 gives "01 : 05".
    static std::string format_time(int seconds);

    static float getScale();
    static void setScale(float scale);
    static float getArtScaleFactor();
    static void setArtScaleFactor(int factor);
};

// printf-style formatting of any length.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// `text` with every occurrence of `from` (not empty) replaced by `to`; text
// brought in by `to` is not searched again.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);
