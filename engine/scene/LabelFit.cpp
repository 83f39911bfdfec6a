/*
 * Sets a text on a label, measures its unscaled content width and picks a scale, shortening the
 * text only when the minimum scale is still too wide. Each trial goes through the label itself, so
 * its last setString is the result.
 */
#include "engine/scene/LabelFit.h"

#include <algorithm>
#include <vector>

#include "engine/base/Utf8.h"
#include "engine/scene/Label.h"

namespace engine {

// The minimum is capped at the normal scale because std::clamp needs ordered bounds.
LabelFit::LabelFit(float width, float normalScale, float minScale)
    : width_(std::max(0.0f, width)),
      normalScale_(normalScale),
      minScale_(std::min(minScale, normalScale)) {}

bool LabelFit::fits(const Label& label, float scale) const {
    return label.contentSize().width * scale <= width_;
}

void LabelFit::apply(Label& label, const std::string& text) const {
    label.setString(text);
    const float textWidth = label.contentSize().width;
    if (fits(label, normalScale_)) {
        label.setScale(normalScale_);
    } else if (fits(label, minScale_)) {
        // Width 100 for text 125 wide gives 0.8. Zero-width text fitted above, so the division is
        // sound.
        label.setScale(std::clamp(width_ / textWidth, minScale_, normalScale_));
    } else {
        label.setScale(minScale_);
        cut(label, text);
    }
}

void LabelFit::cut(Label& label, const std::string& text) const {
    // Where each character ends: the cuts the text may be shortened to.
    std::vector<size_t> ends;
    for (size_t pos = 0; pos < text.size();) {
        char32_t character;
        pos += Utf8::decode(text, pos, &character);
        ends.push_back(pos);
    }
    const auto shortened = [&](size_t characters) {
        std::string start = text.substr(0, characters == 0 ? 0 : ends[characters - 1]);
        // When only spaces remain, npos + 1 wraps to 0 and erases them all.
        start.erase(start.find_last_not_of(' ') + 1);
        return start + kEllipsis;
    };
    // Widths grow with the characters kept: the longest start that fits, by halving.
    size_t low = 0;
    size_t high = ends.size();
    while (low < high) {
        // Rounded up so that low = 4, high = 5 tries 5; rounding down would repeat 4 forever.
        const size_t middle = (low + high + 1) / 2;
        label.setString(shortened(middle));
        if (fits(label, minScale_)) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    label.setString(shortened(low));
    if (!fits(label, minScale_))
        label.setString("");
}

}  // namespace engine
