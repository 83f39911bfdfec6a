/*
 * Builds a row of dot sprites and moves one lit sprite, drawn above them, onto the dot of the page
 * in view. The factory reads the grid's page count and current page once; after that a callback
 * stored in the grid drives the changes.
 */
#include "PageDots.h"

#include <algorithm>

#include "engine/scene/Sprite.h"
#include "SlidingMenuGrid.h"

PageDots* PageDots::createFor(SlidingMenuGrid* grid) {
    PageDots* dots = engine::create<PageDots>(&PageDots::initWithPageCount, grid->getPageCount());
    if (!dots)
        return nullptr;
    dots->showPage(grid->getCurrentPage());
    // The callback holds a plain pointer, so the dots must live as long as the grid can turn
    // pages.
    grid->setPageChangedCallback([dots](int page) { dots->showPage(page); });
    return dots;
}

bool PageDots::initWithPageCount(int pageCount) {
    if (!Node::init())
        return false;
    if (pageCount < 2)
        return true;
    // Centres the row on x = 0: three pages give -30, 0 and 30.
    const float firstX = -(pageCount - 1) * kDotSpacing / 2;
    for (int page = 0; page < pageCount; ++page) {
        engine::Sprite* dot = engine::Sprite::create(kDotPicture);
        dot->setPosition(firstX + page * kDotSpacing, 0);
        addChild(dot, 0);
        dots_.push_back(dot);
    }
    litDot_ = engine::Sprite::create(kLitDotPicture);
    addChild(litDot_, 1);
    return true;
}

void PageDots::showPage(int page) {
    if (dots_.empty())
        return;
    litPage_ = std::clamp(page, 0, pageCount() - 1);
    litDot_->setPosition(dots_[litPage_]->position());
}
