#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace testsupport {

// How far two frames of the same size lie apart, as renderers that filter and round edges
// differently still agree: a pixel matches when the other frame has, within one pixel of the
// same place, a pixel within kChannelTolerance of it in every colour channel. A picture drawn
// a pixel aside or filtered a little differently matches but for a few pixels along its edges;
// one missing, drawn black or in other colours leaves every pixel of it unmatched, whole
// kBlock x kBlock blocks of them.
struct FrameDifference {
    static constexpr int kChannelTolerance = 64;
    static constexpr int kBlock = 16;

    bool sameSize = false;
    long unmatched = 0;  // pixels of either frame without a match in the other
    long pixels = 0;
    int worstBlock = 0;   // the most unmatched pixels in one block
    int worstBlockX = 0;  // where that block starts, from the top-left
    int worstBlockY = 0;

    double unmatchedShare() const { return pixels ? static_cast<double>(unmatched) / pixels : 1; }

    static FrameDifference between(const engine::Image& a, const engine::Image& b) {
        FrameDifference d;
        d.sameSize = a.width == b.width && a.height == b.height && !a.empty();
        if (!d.sameSize)
            return d;
        d.pixels = static_cast<long>(a.width) * a.height;
        const int columns = (a.width + kBlock - 1) / kBlock;
        std::vector<int> blocks(static_cast<size_t>(columns) * ((a.height + kBlock - 1) / kBlock));
        for (int y = 0; y < a.height; ++y) {
            for (int x = 0; x < a.width; ++x) {
                if (matches(a, b, x, y) && matches(b, a, x, y))
                    continue;
                ++d.unmatched;
                const int count = ++blocks[static_cast<size_t>(y / kBlock) * columns + x / kBlock];
                if (count > d.worstBlock) {
                    d.worstBlock = count;
                    d.worstBlockX = x / kBlock * kBlock;
                    d.worstBlockY = y / kBlock * kBlock;
                }
            }
        }
        return d;
    }

    std::string describe() const {
        if (!sameSize)
            return "the frames differ in size (or one is missing)";
        return std::to_string(unmatched) + " pixels (" + std::to_string(100 * unmatchedShare()) +
               " %) unmatched, " + std::to_string(worstBlock) + " of them in the block at (" +
               std::to_string(worstBlockX) + ", " + std::to_string(worstBlockY) + ")";
    }

private:
    // Whether `from` at (x, y) has a match in `in` within one pixel.
    static bool matches(const engine::Image& from, const engine::Image& in, int x, int y) {
        const uint8_t* p = &from.pixels[(static_cast<size_t>(y) * from.width + x) * 4];
        for (int ny = std::max(0, y - 1); ny <= std::min(in.height - 1, y + 1); ++ny) {
            for (int nx = std::max(0, x - 1); nx <= std::min(in.width - 1, x + 1); ++nx) {
                const uint8_t* q = &in.pixels[(static_cast<size_t>(ny) * in.width + nx) * 4];
                if (std::abs(p[0] - q[0]) <= kChannelTolerance &&
                    std::abs(p[1] - q[1]) <= kChannelTolerance &&
                    std::abs(p[2] - q[2]) <= kChannelTolerance) {
                    return true;
                }
            }
        }
        return false;
    }
};

}  // namespace testsupport
