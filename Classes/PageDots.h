#pragma once

#include <vector>

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}  // namespace engine

class SlidingMenuGrid;

// A row of dots, one per page of a paged grid, centred on the node's position; the page in
// view has the lit dot. Shows nothing for a grid of fewer than two pages.
class PageDots final : public engine::Node {
public:
    static constexpr float kDotSpacing = 30;
    static constexpr const char* kDotPicture = "page_dot_off.png";
    static constexpr const char* kLitDotPicture = "page_dot_on.png";

    // Dots for the pages of `grid`, lit on its current page, following it from now on.
    static PageDots* createFor(SlidingMenuGrid* grid);
    bool initWithPageCount(int pageCount);

    // Lights the dot of `page` (counted from 0; limited to the pages there are).
    void showPage(int page);
    // The page whose dot is lit, counted from 0.
    int litPage() const { return litPage_; }
    int pageCount() const { return static_cast<int>(dots_.size()); }

private:
    PageDots() = default;
    friend class engine::Creation;

    std::vector<engine::Sprite*> dots_;
    engine::Sprite* litDot_ = nullptr;
    int litPage_ = 0;
};
