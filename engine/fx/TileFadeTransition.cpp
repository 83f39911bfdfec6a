/*
 * Lays the incoming scene down whole and covers it with tiles of the outgoing one, which shrink
 * and fade in a wave from the bottom left to the top right. Each frame is worked out from progress
 * alone, so no state is kept between calls.
 */
#include "engine/fx/TileFadeTransition.h"

#include "engine/base/Create.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr int kRows = 12;
// The share of the duration over which one tile fades.
constexpr float kTileFadeShare = 0.3f;
constexpr float kSeamOverlap = 0.75f;

}  // namespace

TileFadeTransition* TileFadeTransition::create(float duration, Scene* incoming) {
    return engine::create<TileFadeTransition>(&TileFadeTransition::initWithDuration, duration,
                                              incoming);
}

void TileFadeTransition::compose(TransitionCanvas& canvas, float progress) {
    canvas.drawPicture(TransitionCanvas::Picture::Incoming);
    const Size s = canvas.designSize();
    if (s.width <= 0 || s.height <= 0) {
        return;
    }
    // Picks the column count that makes tiles nearly square: 960 by 640 gives 12 * 1.5 = 18
    // columns. A very narrow scene still gets one, which keeps the division below valid.
    const int columns = std::max(1, static_cast<int>(std::lround(kRows * s.width / s.height)));
    const Size tile(s.width / columns, s.height / kRows);
    // Distances from the bottom-left corner to the centres of the first and last tiles, used to
    // scale the order to 0..1.
    const float nearest = Vec2(tile.width / 2, tile.height / 2).length();
    const float farthest = Vec2(s.width - tile.width / 2, s.height - tile.height / 2).length();
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const Vec2 corner(column * tile.width, row * tile.height);
            const Vec2 centre = corner + Vec2(tile.width / 2, tile.height / 2);
            // 0 for the bottom-left tile, 1 for the top-right one.
            const float order =
                farthest > nearest ? (centre.length() - nearest) / (farthest - nearest) : 0;
            // The last tile starts at 0.7 and so finishes exactly at progress 1.
            const float start = order * (1 - kTileFadeShare);
            // The share of the tile still showing. With order 0.5 the start is 0.35, so progress
            // 0.5 gives 1 - 0.15 / 0.3 = 0.5.
            const float left = 1 - std::clamp((progress - start) / kTileFadeShare, 0.0f, 1.0f);
            if (left <= 0) {
                continue;
            }
            if (left >= 1) {
                // Whole tiles overlap their neighbours a little, so no seam shows.
                const Vec2 from(std::max(0.0f, corner.x - kSeamOverlap),
                                std::max(0.0f, corner.y - kSeamOverlap));
                const Vec2 to(std::min(s.width, corner.x + tile.width + kSeamOverlap),
                              std::min(s.height, corner.y + tile.height + kSeamOverlap));
                const Rect overlapping(from, Size(to.x - from.x, to.y - from.y));
                canvas.drawRegion(TransitionCanvas::Picture::Outgoing, overlapping,
                                  Affine::identity(), TransitionCanvas::tint(1));
                continue;
            }
            // The same share drives size and alpha, with the tile's centre held in place.
            const Affine shrink = Affine::translation(centre.x, centre.y) *
                                  Affine::scaling(left, left) *
                                  Affine::translation(-centre.x, -centre.y);
            canvas.drawRegion(TransitionCanvas::Picture::Outgoing, Rect(corner, tile), shrink,
                              TransitionCanvas::tint(1, left));
        }
    }
}

}  // namespace engine
