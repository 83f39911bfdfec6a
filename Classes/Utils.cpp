/*
 * Fits nodes to the window and builds display text. scaleSprite leaves its two factors in
 * variables shared by the whole program through the getters and setters, so each successful call
 * changes what later readers get. The text helpers keep no state.
 */
#include "Utils.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/Stage.h"

namespace {
float horizontalFactor = 1.0f;
float verticalFactor = 1.0f;

// Guards the divisions by width and height in both scaling methods: a null node or one with an
// empty side is logged and refused.
bool hasArea(const engine::Node* node, const char* caller) {
    if (node && node->contentSize().width > 0 && node->contentSize().height > 0)
        return true;
    engine::Log::writef("%s: the node has no content size; left as it is", caller);
    return false;
}
}  // namespace

engine::Size Utils::windowSize() {
    return engine::Stage::instance()->windowSize();
}

void Utils::scaleSprite(engine::Node* node) {
    if (!hasArea(node, "Utils::scaleSprite"))
        return;
    const engine::Size window = windowSize();
    const engine::Size content = node->contentSize();
    // Each axis is fitted separately, so proportions may change: 400 x 300 in a window of 800 x
    // 900 gets factors 2 and 3.
    const float sx = window.width / content.width;
    const float sy = window.height / content.height;
    node->setScaleX(sx);
    node->setScaleY(sy);
    horizontalFactor = sx;
    verticalFactor = sy;
}

void Utils::scaleGameTitle(engine::Node* node, engine::Size size) {
    if (!hasArea(node, "Utils::scaleGameTitle"))
        return;
    const engine::Size content = node->contentSize();
    // Only shrinks, never enlarges: content of 600 x 100 for a size of 300 x 200 gets an x scale
    // of 0.5 and keeps its y scale.
    if (size.width < content.width)
        node->setScaleX(size.width / content.width);
    if (size.height < content.height)
        node->setScaleY(size.height / content.height);
}

std::string Utils::format_time(int t) {
    // Whole hours are dropped: 3725 s leaves 125 s, shown as "02 : 05".
    const int minutes = (t % 3600) / 60;
    const int seconds = t % 60;
    std::string text;
    if (minutes <= 9)
        text += "0";
    text += std::to_string(minutes);
    text += " : ";
    if (seconds <= 9)
        text += "0";
    text += std::to_string(seconds);
    return text;
}

float Utils::getScale() {
    return horizontalFactor;
}

void Utils::setScale(float scale) {
    horizontalFactor = scale;
}

float Utils::getArtScaleFactor() {
    return verticalFactor;
}

void Utils::setArtScaleFactor(int factor) {
    verticalFactor = static_cast<float>(factor);
}

std::string format(const char* fmt, ...) {
    constexpr int kBufferSize = 512;
    char buffer[kBufferSize];
    va_list args;
    va_start(args, fmt);
    va_list again;
    // The first vsnprintf uses up `args`, so the second pass needs this copy.
    va_copy(again, args);
    const int length = std::vsnprintf(buffer, kBufferSize, fmt, args);
    va_end(args);
    std::string text;
    // A negative length reports a formatting error and gives empty text. Otherwise it is the full
    // length without the closing zero, so 511 characters fit the buffer and 512 need the larger
    // one.
    if (length < 0) {
        text.clear();
    } else if (length < kBufferSize) {
        text.assign(buffer, static_cast<size_t>(length));
    } else {
        std::vector<char> large(static_cast<size_t>(length) + 1);
        std::vsnprintf(large.data(), large.size(), fmt, again);
        text.assign(large.data(), static_cast<size_t>(length));
    }
    va_end(again);
    return text;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // An empty `from` would match at every position and the loop would never end.
    if (from.empty())
        return text;
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Skips the inserted text, so replacing "a" with "aa" does not match its own result again.
        pos += to.size();
    }
    return text;
}
