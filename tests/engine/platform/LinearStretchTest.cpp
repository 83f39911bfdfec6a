/*
 * Stretches pictures of noise with LinearStretch and requires the same bytes as
 * SDL_SoftStretchLinear. SDL makes the whole result once per case; LinearStretch then makes
 * windows of it, in one go or in bands, and each row is compared with the same stretch of SDL's
 * surface. For each window setUp comes first, fixing the sizes and the columns, and makeRows then
 * fills successive ranges of rows.
 */
#include "engine/platform/sdl/LinearStretch.h"

#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace engine {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The same seed gives the same bytes on every run, so a failure can be repeated. Neighbouring
// pixels of noise differ widely, so a wrong neighbour or weight shows up in the result.
Surface noise(int width, int height, unsigned seed) {
    Surface surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888),
                    SDL_FreeSurface);
    std::mt19937 random(seed);
    auto* bytes = static_cast<uint8_t*>(surface->pixels);
    for (int i = 0; i < surface->pitch * height; ++i)
        bytes[i] = static_cast<uint8_t>(random());
    return surface;
}

struct StretchCase {
    const char* name;
    SDL_Rect part;  // of a source picture two pixels larger than it on the right and below
    int width, height;
};

// Down, up, both ways at once, from one pixel, by a lot, and to the same size, with widths
// that leave odd columns after the wide steps.
const StretchCase kStretchCases[] = {
    {"DownByOneAndAHalf", {0, 0, 150, 100}, 100, 67},
    {"UpByOddFactors", {0, 0, 37, 23}, 101, 77},
    {"NarrowerAndTaller", {0, 0, 60, 10}, 31, 40},
    {"FromOneColumn", {0, 0, 1, 5}, 7, 9},
    {"FromOneRow", {0, 0, 5, 1}, 3, 4},
    {"FromTwoByTwo", {0, 0, 2, 2}, 50, 50},
    {"DownByALot", {0, 0, 512, 64}, 7, 3},
    {"TheSameSize", {0, 0, 33, 17}, 33, 17},
    {"APartOfALargerPicture", {3, 2, 41, 29}, 64, 13},
};

class LinearStretchTest : public ::testing::TestWithParam<StretchCase> {
protected:
    // Skipping in SetUp keeps the test body from running at all.
    void SetUp() override {
        if (!LinearStretch::kMatchesSdl)
            GTEST_SKIP() << "on this processor SDL stretches with code this does not copy";
    }
};

// Any window of the stretch, made band by band, is the same bytes as that window of SDL's.
TEST_P(LinearStretchTest, MakesSdlsPictureByteForByte) {
    const StretchCase& c = GetParam();
    // The part {3, 2, 41, 29} gets a source of 46 by 33 pixels. Reading past the part then meets
    // other noise, which alters the result instead of going unnoticed.
    Surface source = noise(c.part.x + c.part.w + 2, c.part.y + c.part.h + 2, 7);
    Surface expected(
        SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, SDL_PIXELFORMAT_ARGB8888),
        SDL_FreeSurface);
    SDL_Rect part = c.part;
    ASSERT_EQ(SDL_SoftStretchLinear(source.get(), &part, expected.get(), nullptr), 0)
        << SDL_GetError();

    struct Window {
        int column, columns, row, rows, band;
    };
    // For a target of 100 by 67 the inner window has columns 3 to 97 and rows 22 to 66. The min
    // and max keep it valid for tiny targets: a width of 3 gives column 2 and one column.
    const Window windows[] = {
        {0, c.width, 0, c.height, c.height},  // whole, in one go
        {std::min(3, c.width - 1), std::max(1, c.width - 5), c.height / 3, c.height - c.height / 3,
         5},  // inside, in bands of five rows
    };
    // setUp is told the size of the part but not its position, so the pointer itself must start at
    // the part's first pixel, while the pitch stays that of the whole source.
    const auto* from =
        static_cast<const uint8_t*>(source->pixels) + part.y * source->pitch + part.x * 4;
    for (const Window& w : windows) {
        SCOPED_TRACE(testing::Message() << "columns " << w.column << "+" << w.columns << ", rows "
                                        << w.row << "+" << w.rows);
        LinearStretch stretch;
        stretch.setUp(part.w, part.h, c.width, c.height, w.column, w.columns);
        std::vector<uint32_t> made(static_cast<size_t>(w.columns) * w.rows, 0xDEADBEEF);
        for (int row = w.row; row < w.row + w.rows; row += w.band) {
            // The last band may be short: a height of 77 leaves 52 rows from row 25, which makes
            // ten bands of five and one of two.
            const int rows = std::min(w.band, w.row + w.rows - row);
            // The row passed in counts from the top of the whole stretched picture, whereas the
            // buffer begins at the window's first row, hence the subtraction for the destination.
            stretch.makeRows(from, source->pitch, row, rows,
                             reinterpret_cast<uint8_t*>(made.data() + (row - w.row) * w.columns),
                             w.columns * 4);
        }
        for (int y = 0; y < w.rows; ++y) {
            const auto* want = static_cast<const uint8_t*>(expected->pixels) +
                               (w.row + y) * expected->pitch + w.column * 4;
            // Rows are compared one at a time because the buffer is packed to the window's width
            // and SDL's surface has its own pitch.
            ASSERT_EQ(std::memcmp(made.data() + y * w.columns, want, w.columns * 4), 0)
                << "row " << w.row + y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LinearStretchTest, ::testing::ValuesIn(kStretchCases),
                         [](const ::testing::TestParamInfo<StretchCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace engine
