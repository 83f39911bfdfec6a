/*
 * Draws a random share of a level's items, without repeats, into its waiting queue.
 */
#include "Level.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_set>

#include "engine/Stage.h"
#include "GameManager.h"

void Level::UpdateFindItemList() {
    waitingItems.clear();
    srand48(engine::Stage::instance()->wallClockSeconds());
    const size_t n = itemList.size();
    if (n == 0)
        return;
    const float quotient = static_cast<float>(n) / GameManager::instance()->findDivisor;
    // A divisor that is 0, negative or not a number would ask for nothing sensible.
    size_t target = 0;
    // Ten items and a divisor of 4 give 2.5, cut to 2. A divisor of 0 gives infinity and takes all
    // items; a negative one or NaN takes none.
    if (std::isfinite(quotient) && quotient > 0) {
        target = std::min(n, static_cast<size_t>(quotient));
    } else if (quotient > 0) {
        target = n;
    }
    std::unordered_set<size_t> chosen;
    // An index drawn twice is discarded. The loop can end because `target` is at most n.
    while (chosen.size() < target) {
        const size_t r = static_cast<size_t>(lrand48()) % n;
        if (chosen.insert(r).second)
            waitingItems.push_back(itemList[r]);
    }
}
