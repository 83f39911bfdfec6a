#pragma once

#include <string>

namespace engine {

class Label;

// Fits one line of text into a width on a label by the label's scale. The text shows whole
// at the normal scale when it fits there; otherwise whole at the largest scale that makes it
// fit, but no smaller than the minimum; otherwise, at the minimum, it is cut after as many
// characters as fit with "..." (spaces before the cut dropped). The label keeps its anchor
// and position, and no fixed width: its scaled content width is at most `width` (an empty
// text when not even "..." fits).
class LabelFit final {
public:
    static constexpr const char* kEllipsis = "...";

    LabelFit(float width, float normalScale, float minScale);

    // Sets the label's text and scale as above.
    void apply(Label& label, const std::string& text) const;

    float width() const { return width_; }

private:
    // Whether the label's text, at `scale`, is no wider than width_.
    bool fits(const Label& label, float scale) const;
    // The longest start of the text (whole characters) that fits with the ellipsis at
    // minScale_; sets the label to it.
    void cut(Label& label, const std::string& text) const;

    float width_;
    float normalScale_;
    float minScale_;
};

}  // namespace engine
