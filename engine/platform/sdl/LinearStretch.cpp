/*
 * Stretches a picture of four-byte pixels with linear filtering, keeping to SDL's rounding.
 * setUp() works out once which source pixels and weights each wanted column needs; makeRows() can
 * then be called for runs of rows, and for each row blends two source rows into blended_ and then
 * neighbouring columns of that into the output. The blending goes through a pair of kernels picked
 * for the processor, which give the same bytes whichever is picked. blended_ is shared scratch
 * space, so one object must not make rows on two threads at once.
 */
#include "engine/platform/sdl/LinearStretch.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace engine {
namespace {

// SDL's weights have 7 bits; a blend of two rows and then of two columns is shifted down by 14.
constexpr int kWeightBits = 7;
constexpr int kWeightOne = 1 << kWeightBits;
// How many rows ahead the source rows are fetched while a row is blended.
constexpr int kFetchAhead = 2;
constexpr int kCacheLine = 64;

// Positions are 16.16 fixed point: 0x28000 is 2.5 and gives pixel 2. A negative one would come out
// as a huge pixel, so callers sort those out first.
int pixelOf(int position) {
    return static_cast<int>(static_cast<uint32_t>(position) >> 16);
}
// The share of the next pixel, from the top seven bits of the fraction: 0x28000 >> 9 is 320, and
// 320 & 127 is 64, one half.
int weightOf(int position) {
    return static_cast<int>(static_cast<uint32_t>(position >> (16 - kWeightBits)) &
                            (kWeightOne - 1));
}

// The source row pair of a stretched row, blended: `bytes` channels of `top` and `bottom`.
using BlendRows = void (*)(const uint8_t* top, const uint8_t* bottom, int bottomWeight, int bytes,
                           uint16_t* out);
// The columns of a stretched row from the blended rows, while the `fetchBytes` bytes at
// `fetchTop` and `fetchBottom` are brought into the cache.
using BlendColumns = void (*)(const uint16_t* blended, const int* offsets, const int16_t* weights,
                              int count, uint32_t* out, const uint8_t* fetchTop,
                              const uint8_t* fetchBottom, int fetchBytes);

#if defined(__SSE2__)

// Sums stay unshifted to keep their precision: 100 above 200 at weight 32 gives 100 * 96 + 200 *
// 32 = 16000. The largest, 255 * 128 = 32640, still fits a signed 16-bit lane, which the signed
// multiply of the column step relies on.
void blendRowsSse2(const uint8_t* top, const uint8_t* bottom, int bottomWeight, int bytes,
                   uint16_t* out) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i topWeight = _mm_set1_epi16(static_cast<int16_t>(kWeightOne - bottomWeight));
    const __m128i lowWeight = _mm_set1_epi16(static_cast<int16_t>(bottomWeight));
    int x = 0;
    for (; x + 16 <= bytes; x += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + x));
        const __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), topWeight),
                                          _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), lowWeight));
        const __m128i high = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), topWeight),
                                           _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), lowWeight));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 8), high);
    }
    // The last bytes, fewer than 16, go one at a time, so that nothing past the row is read or
    // written.
    for (; x < bytes; ++x) {
        out[x] =
            static_cast<uint16_t>(top[x] * (kWeightOne - bottomWeight) + bottom[x] * bottomWeight);
    }
}

// Asks for the next cache line of both rows being fetched, until `bytes` of them are asked for.
inline void fetchLines(const uint8_t* top, const uint8_t* bottom, int bytes, int& fetched) {
    if (fetched < bytes) {
        _mm_prefetch(reinterpret_cast<const char*>(top + fetched), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(bottom + fetched), _MM_HINT_T0);
        fetched += kCacheLine;
    }
}

// One column: its two blended pixels interleaved channel by channel, multiplied by their
// weights and summed, shifted down: four 32-bit channels.
inline __m128i columnSse2(const uint16_t* blended, int offset, const int16_t* weights) {
    // Loads 16 bytes, this pixel and the next, even when the next has weight 0; `offset` counts
    // bytes, not elements.
    const __m128i pair = _mm_loadu_si128(
        reinterpret_cast<const __m128i*>(reinterpret_cast<const uint8_t*>(blended) + offset));
    const __m128i byChannel = _mm_unpacklo_epi16(pair, _mm_srli_si128(pair, 8));
    // Example for one channel: 16000 and 8000 at weights 96 and 32 sum to 1792000, and shifted
    // down by 14 that is 109.
    return _mm_srli_epi32(
        _mm_madd_epi16(byChannel, _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights))),
        2 * kWeightBits);
}

void blendColumnsSse2(const uint16_t* blended, const int* offsets, const int16_t* weights,
                      int count, uint32_t* out, const uint8_t* fetchTop, const uint8_t* fetchBottom,
                      int fetchBytes) {
    int fetched = 0;
    int k = 0;
    for (; k + 2 <= count; k += 2) {
        fetchLines(fetchTop, fetchBottom, fetchBytes, fetched);
        // Two columns narrow from 32 to 16 to 8 bits. The packing saturates, but a channel is at
        // most 32640 * 128 >> 14 = 255, so it changes no value.
        const __m128i words =
            _mm_packs_epi32(columnSse2(blended, offsets[k], weights + 8 * k),
                            columnSse2(blended, offsets[k + 1], weights + 8 * k + 8));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(words, words));
    }
    if (k < count) {
        const __m128i sums = columnSse2(blended, offsets[k], weights + 8 * k);
        const __m128i words = _mm_packs_epi32(sums, sums);
        out[k] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
    }
}

#if defined(__GNUC__)
#define GLIMMER_AVX2 1

// As the SSE2 ones, sixteen channels an instruction: the same sums, the same bytes.
__attribute__((target("avx2"))) void blendRowsAvx2(const uint8_t* top, const uint8_t* bottom,
                                                   int bottomWeight, int bytes, uint16_t* out) {
    const __m256i topWeight = _mm256_set1_epi16(static_cast<int16_t>(kWeightOne - bottomWeight));
    const __m256i lowWeight = _mm256_set1_epi16(static_cast<int16_t>(bottomWeight));
    int x = 0;
    for (; x + 16 <= bytes; x += 16) {
        const __m256i a =
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(top + x)));
        const __m256i b =
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + x)));
        _mm256_storeu_si256(
            reinterpret_cast<__m256i*>(out + x),
            _mm256_add_epi16(_mm256_mullo_epi16(a, topWeight), _mm256_mullo_epi16(b, lowWeight)));
    }
    if (x < bytes)
        blendRowsSse2(top + x, bottom + x, bottomWeight, bytes - x, out + x);
}

// Two columns, k and k + 1, one in each half of the register, as in columnSse2.
__attribute__((target("avx2"))) inline __m256i columnPairAvx2(const uint8_t* blended,
                                                              const int* offsets,
                                                              const int16_t* weights, int k) {
    // Puts each channel's left word beside its right word (bytes 0 1 with 8 9), the order in which
    // the weights lie. The shuffle works within halves, hence the same pattern twice.
    const __m256i byChannel =
        _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15, 0, 1, 8, 9, 2, 3, 10,
                         11, 4, 5, 12, 13, 6, 7, 14, 15);
    const __m256i pixels = _mm256_inserti128_si256(
        _mm256_castsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(blended + offsets[k]))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(blended + offsets[k + 1])), 1);
    return _mm256_srli_epi32(
        _mm256_madd_epi16(_mm256_shuffle_epi8(pixels, byChannel),
                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + 8 * k))),
        2 * kWeightBits);
}

__attribute__((target("avx2"))) void blendColumnsAvx2(const uint16_t* blended, const int* offsets,
                                                      const int16_t* weights, int count,
                                                      uint32_t* out, const uint8_t* fetchTop,
                                                      const uint8_t* fetchBottom, int fetchBytes) {
    // Packing works within halves: columns 0 2 | 1 3 come out, and are put in order.
    const __m256i inOrder = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    const auto* base = reinterpret_cast<const uint8_t*>(blended);
    int fetched = 0;
    int k = 0;
    for (; k + 4 <= count; k += 4) {
        fetchLines(fetchTop, fetchBottom, fetchBytes, fetched);
        const __m256i words = _mm256_packs_epi32(columnPairAvx2(base, offsets, weights, k),
                                                 columnPairAvx2(base, offsets, weights, k + 2));
        // Columns now lie as 0 2 0 2 | 1 3 1 3; picking places 0, 4, 1, 5 makes them 0 1 2 3 in
        // the low half, which is stored.
        const __m256i bytes = _mm256_packus_epi16(words, words);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k),
                         _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(bytes, inOrder)));
    }
    if (k < count) {
        // Up to three columns remain. Offsets count from the start of `blended`, so that pointer
        // does not advance; a fetch size of 0 keeps the lines from being asked for again from the
        // beginning.
        blendColumnsSse2(blended, offsets + k, weights + 8 * k, count - k, out + k, fetchTop,
                         fetchBottom, 0);
    }
}

#endif  // __GNUC__

#else

void blendRowsPlain(const uint8_t* top, const uint8_t* bottom, int bottomWeight, int bytes,
                    uint16_t* out) {
    for (int x = 0; x < bytes; ++x) {
        out[x] =
            static_cast<uint16_t>(top[x] * (kWeightOne - bottomWeight) + bottom[x] * bottomWeight);
    }
}

void blendColumnsPlain(const uint16_t* blended, const int* offsets, const int16_t* weights,
                       int count, uint32_t* out, const uint8_t*, const uint8_t*, int) {
    for (int k = 0; k < count; ++k) {
        // Offsets are in bytes, so half of one indexes the 16-bit channels; the next pixel starts
        // four channels on.
        const uint16_t* left = blended + offsets[k] / 2;
        const int16_t* w = weights + 8 * k;
        uint8_t bytes[4];
        for (int channel = 0; channel < 4; ++channel) {
            bytes[channel] = static_cast<uint8_t>(
                (left[channel] * w[2 * channel] + left[channel + 4] * w[2 * channel + 1]) >>
                (2 * kWeightBits));
        }
        std::memcpy(out + k, bytes, 4);
    }
}

#endif  // __SSE2__

struct Kernels {
    BlendRows rows;
    BlendColumns columns;
};

// The fastest kernels this processor runs, chosen once.
const Kernels& kernels() {
    static const Kernels kChosen = [] {
#if defined(GLIMMER_AVX2)
        __builtin_cpu_init();
        // The AVX2 functions are compiled for that target alone, so they may run only after this
        // check.
        if (__builtin_cpu_supports("avx2"))
            return Kernels{blendRowsAvx2, blendColumnsAvx2};
#endif
#if defined(__SSE2__)
        return Kernels{blendRowsSse2, blendColumnsSse2};
#else
        return Kernels{blendRowsPlain, blendColumnsPlain};
#endif
    }();
    return kChosen;
}

}  // namespace

// `count` must not be zero. Example, 2 pixels to 4: step is 0x8000, start is 0x4000 - 0x8000 =
// -0x4000, and the positions are -0.25, 0.25, 0.75 and 1.25. The first lies before pixel 0 and the
// last has no right neighbour, so each edge counts one.
LinearStretch::Axis::Axis(int sourceCount, int count) {
    step =
        static_cast<int>((static_cast<uint32_t>(sourceCount) << 16) / static_cast<uint32_t>(count));
    // The centre of the first pixel, rounded as SDL rounds it, moved back by half a pixel.
    const int64_t half = static_cast<int64_t>(step) * 0x8000;
    start = static_cast<int>((half + 0x8000) >> 16) - 0x8000;
    int position = start;
    for (int i = 0; i < count; ++i, position += step) {
        // Negative positions must be tested first: pixelOf() would turn -0x4000 into 65535 and
        // count it at the far end.
        if (position < 0) {
            ++leadingEdge;
        } else if (pixelOf(position) > sourceCount - 2) {
            ++trailingEdge;
        }
    }
}

// Only `columns` columns from firstColumn on are prepared, yet each gets its position from the
// full width, so a slice matches the same columns of the whole stretch.
void LinearStretch::setUp(int sourceWidth, int sourceHeight, int width, int height, int firstColumn,
                          int columns) {
    const Axis columnAxis(sourceWidth, width);
    rowAxis_ = Axis(sourceHeight, height);
    sourceHeight_ = sourceHeight;
    height_ = height;
    columnOffsets_.resize(static_cast<size_t>(columns));
    columnWeights_.resize(static_cast<size_t>(columns) * 8);
    int lowest = sourceWidth - 1;
    int highest = 0;
    for (int k = 0; k < columns; ++k) {
        const int j = firstColumn + k;
        // An edge column takes one source pixel whole: the first, or the last (SDL takes the
        // last but one at weight 0 and the last at full weight; the sum is the same).
        int pixel = 0;
        int weight = 0;
        if (j >= width - columnAxis.trailingEdge) {
            pixel = sourceWidth - 1;
        } else if (j >= columnAxis.leadingEdge) {
            const int position = columnAxis.start + j * columnAxis.step;
            pixel = pixelOf(position);
            weight = weightOf(position);
        }
        columnOffsets_[k] = pixel;
        // Left and right weight alternate once per channel, ready to be multiplied with the
        // interleaved words; a position a quarter past its pixel gets 96, 32 four times.
        for (int channel = 0; channel < 4; ++channel) {
            columnWeights_[8 * k + 2 * channel] = static_cast<int16_t>(kWeightOne - weight);
            columnWeights_[8 * k + 2 * channel + 1] = static_cast<int16_t>(weight);
        }
        lowest = std::min(lowest, pixel);
        // The right neighbour joins the span only when its weight counts.
        highest = std::max(highest, weight > 0 ? pixel + 1 : pixel);
    }
    firstSourceColumn_ = lowest;
    sourceColumns_ = std::max(0, highest - lowest + 1);
    // From source pixel to byte offset in blended_, at 8 bytes a pixel: pixel 5 with lowest 3
    // gives 16.
    for (int& offset : columnOffsets_) {
        offset = (offset - lowest) * 4 * static_cast<int>(sizeof(uint16_t));
    }
    // One spare pixel at the end: the kernels read a pair even at the last column, and its right
    // half may lie past the span.
    blended_.assign(static_cast<size_t>(sourceColumns_ + 1) * 4, 0);
}

LinearStretch::RowBlend LinearStretch::rowBlend(int row) const {
    // Rows at the edges repeat the first or the last source row.
    if (row > height_ - 1 - rowAxis_.trailingEdge)
        return RowBlend{sourceHeight_ - 1, 0};
    if (row < rowAxis_.leadingEdge)
        return RowBlend{0, 0};
    // Past both edge tests, so the position is not negative and the row below it exists.
    const int position = rowAxis_.start + row * rowAxis_.step;
    return RowBlend{pixelOf(position), weightOf(position)};
}

// setUp() must have run. `source` is the picture's first pixel, whichever rows are wanted, while
// `out` is where firstRow goes; each output row takes four bytes per prepared column.
void LinearStretch::makeRows(const uint8_t* source, int sourcePitch, int firstRow, int rows,
                             uint8_t* out, int outPitch) {
    const Kernels& kernel = kernels();
    const uint8_t* window = source + static_cast<size_t>(firstSourceColumn_) * 4;
    const auto rowAt = [&](int row) {
        return window + static_cast<std::ptrdiff_t>(row) * sourcePitch;
    };
    const int bytes = sourceColumns_ * 4;
    for (int i = firstRow; i < firstRow + rows; ++i, out += outPitch) {
        const RowBlend blend = rowBlend(i);
        const uint8_t* top = rowAt(blend.row);
        // An edge row (weight 0) reads its row alone.
        kernel.rows(top, blend.weight > 0 ? top + sourcePitch : top, blend.weight, bytes,
                    blended_.data());
        // The source rows needed two output rows ahead are asked for now, so they can be in the
        // cache when their turn comes; near the end the last row is taken.
        const RowBlend coming = rowBlend(std::min(i + kFetchAhead, height_ - 1));
        const uint8_t* fetch = rowAt(coming.row);
        kernel.columns(blended_.data(), columnOffsets_.data(), columnWeights_.data(),
                       static_cast<int>(columnOffsets_.size()), reinterpret_cast<uint32_t*>(out),
                       fetch, coming.weight > 0 ? fetch + sourcePitch : fetch, bytes);
    }
}

}  // namespace engine
