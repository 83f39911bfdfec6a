#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Software renderer only (tests, screenshots, headless runs): GPU renderers filter on the GPU.
// Stretches a picture of 32-bit pixels with the bilinear filter of SDL's software renderer
// (SDL_SoftStretchLinear as SDL builds it for SSE2): the same sample positions, the same 7-bit
// weights and the same truncation, so that what it makes is SDL's picture byte for byte. It is
// about twice as fast: the columns' positions and weights are worked out once for all rows, each
// row blends its two source rows once rather than once for every pixel drawn from them, AVX2
// does twice the work an instruction where the processor has it, and the source rows of the
// coming rows are fetched from memory while the current one is blended.
// Any window of the stretched picture can be made on its own, band by band.
class LinearStretch final {
public:
    // Whether this build stretches as the SDL it runs on does. SDL takes its SSE2 path on every
    // x86 processor; elsewhere it has other code, whose rounding this does not copy.
    static constexpr bool kMatchesSdl =
#if defined(__SSE2__)
        true;
#else
        false;
#endif
    // The largest side, of the source or the stretched picture, that SDL's fixed-point
    // positions hold.
    static constexpr int kMaxSide = 32767;

    // Sets up the stretch of a `sourceWidth` x `sourceHeight` picture to `width` x `height`,
    // of which the columns [firstColumn, firstColumn + columns) will be made. Every size is
    // at least 1 and at most kMaxSide; the columns lie inside `width`.
    void setUp(int sourceWidth, int sourceHeight, int width, int height, int firstColumn,
               int columns);

    // Makes the rows [firstRow, firstRow + rows) of the window, from the source pixels at
    // `source` (rows `sourcePitch` bytes apart), into `out` (rows `outPitch` bytes apart).
    void makeRows(const uint8_t* source, int sourcePitch, int firstRow, int rows, uint8_t* out,
                  int outPitch);

private:
    // How SDL walks one axis: a position in 16.16 fixed point that starts at `start` and moves
    // by `step` a pixel, and how many pixels at each end repeat the edge of the source.
    struct Axis {
        int start = 0;
        int step = 0;
        int leadingEdge = 0;
        int trailingEdge = 0;
        Axis() = default;
        Axis(int sourceCount, int count);
    };
    // The source row of stretched row `row` and the weight, out of 128, of the one below it.
    struct RowBlend {
        int row;
        int weight;
    };
    RowBlend rowBlend(int row) const;

    Axis rowAxis_;
    int sourceHeight_ = 0;
    int height_ = 0;
    int firstSourceColumn_ = 0;  // the first source column the window reads
    int sourceColumns_ = 0;      // and how many
    // For each column of the window, where its left source pixel is in blended_ (in bytes),
    // and the weights of that pixel and the next one, out of 128, eight a column: left, right,
    // left, right... one pair a channel, as the multiply-add instructions take them.
    std::vector<int> columnOffsets_;
    std::vector<int16_t> columnWeights_;
    // One source row pair blended, four 16-bit channels a pixel, one pixel more than read
    // (zero: a weight of 0 may fall on it).
    std::vector<uint16_t> blended_;
};

}  // namespace engine
