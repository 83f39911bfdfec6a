// The picture header reader: the format and size a PNG or JPEG declares, whether its end mark
// is there, and the size limit every picture is held to before it is decoded.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/PictureHeader.h"
#include "tests/engine/io/IoTestSupport.h"
#include "tests/support/CaseName.h"

namespace {

using engine::PictureHeader;
using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Works on its own copy, so the caller's picture stays whole. `keep` must not exceed the length,
// or resize would add zeros instead of cutting.
Bytes cut(Bytes bytes, size_t keep) {
    bytes.resize(keep);
    return bytes;
}

// Writes the lowest `size` bytes of the value, highest first: 320 in four bytes uses shifts 24,
// 16, 8 and 0 and gives 0, 0, 1, 0x40.
void appendBigEndian(Bytes& out, uint32_t value, int size) {
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// A PNG signature and IHDR chunk declaring the size, then an IEND chunk unless cut.
Bytes png(uint32_t width, uint32_t height, bool withEnd = true) {
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    appendBigEndian(out, width, 4);
    appendBigEndian(out, height, 4);
    // Five bytes complete the 13 that the chunk declares, after four each for width and height;
    // the last four stand in the checksum's place. They are zeros, yet the cases expect such a
    // picture to be read as complete, so the reader must not depend on that checksum.
    out.insert(out.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    if (withEnd)
        out.insert(out.end(), {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82});
    return out;
}

// A JPEG: start, an APP0 segment, a start-of-frame segment of the given kind, end.
Bytes jpeg(uint8_t frameMarker, uint16_t width, uint16_t height, bool withEnd = true) {
    // The segment length of 16 counts its own two bytes but not the marker, so the start mark and
    // this segment fill 20 bytes.
    Bytes out{0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    out.insert(out.end(), {0xFF, 0xFF});  // a fill byte before the marker
    // The length 11 covers itself (2), the sample precision (1), height and width (4), the
    // component count (1) and one component (3).
    out.insert(out.end(), {0xFF, frameMarker, 0, 11, 8});
    // A JPEG frame stores the height before the width, the reverse of a PNG.
    appendBigEndian(out, height, 2);
    appendBigEndian(out, width, 2);
    out.insert(out.end(), {1, 1, 0x11, 0});
    if (withEnd)
        out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

// An empty `expected` means that the reader must give no header at all.
struct HeaderCase {
    const char* name;
    Bytes bytes;
    std::optional<PictureHeader> expected;
};

void PrintTo(const HeaderCase& c, std::ostream* out) {
    *out << c.name;
}

class PictureHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(PictureHeaderTest, ReadsTheDeclaredFormatSizeAndEndMark) {
    const HeaderCase& c = GetParam();
    const std::optional<PictureHeader> header = PictureHeader::read(c.bytes);
    // Both sides must agree on whether there is a header; after the return below, both hold one
    // and can be dereferenced.
    ASSERT_EQ(header.has_value(), c.expected.has_value());
    if (!header)
        return;
    EXPECT_EQ(header->format, c.expected->format);
    EXPECT_EQ(header->width, c.expected->width);
    EXPECT_EQ(header->height, c.expected->height);
    EXPECT_EQ(header->complete, c.expected->complete);
}

using F = PictureHeader::Format;

// The reader reports what is declared and leaves the size limit to `refusal`, so the huge PNG and
// the 9000-wide JPEG still give headers. A PNG side may reach 0x7FFFFFFF, hence the refusal one
// above it. The PNG cut at 20 bytes keeps its width and loses its height; the JPEG cut at 24 ends
// right after the frame marker. Marker 0xC4 lies among the frame markers but introduces Huffman
// tables. A segment length counts its own two bytes, so zero is impossible.
INSTANTIATE_TEST_SUITE_P(
    Headers, PictureHeaderTest,
    ::testing::Values(
        HeaderCase{"Png", png(320, 32), PictureHeader{F::Png, 320, 32, true}},
        HeaderCase{"PngWithoutItsEnd", png(320, 32, false), PictureHeader{F::Png, 320, 32, false}},
        HeaderCase{"PngWithAChunkLongerThanTheFile",
                   [] {
                       Bytes b = png(256, 64, false);
                       // The chunk declares 0x5D0002DF, about 1.5 billion bytes, while only 14
                       // follow its type. A reader that searched for an end mark, instead of
                       // stepping by chunk lengths, would wrongly call this picture complete.
                       b.insert(b.end(), {0x5D, 0, 2, 0xDF, 'I', 'D', 'A', 'T', 0x78, 0xDA});
                       // Kept in a variable so that both iterators below belong to the same
                       // vector; the end chunk is its last 12 bytes.
                       const Bytes end = png(1, 1);
                       b.insert(b.end(), end.end() - 12, end.end());  // an IEND in reach
                       return b;
                   }(),
                   PictureHeader{F::Png, 256, 64, false}},
        HeaderCase{"PngHuge", png(0x7FFFFFFF, 1), PictureHeader{F::Png, 0x7FFFFFFF, 1, true}},
        HeaderCase{"PngSideBeyondItsRange", png(0x80000000u, 1), std::nullopt},
        HeaderCase{"PngOfNoWidth", png(0, 5), std::nullopt},
        HeaderCase{"PngCutInItsHeader", cut(png(9, 9), 20), std::nullopt},
        HeaderCase{"Jpeg", jpeg(0xC0, 1024, 768), PictureHeader{F::Jpeg, 1024, 768, true}},
        HeaderCase{"JpegProgressive", jpeg(0xC2, 9000, 2), PictureHeader{F::Jpeg, 9000, 2, true}},
        HeaderCase{"JpegWithoutItsEnd", jpeg(0xC0, 64, 64, false),
                   PictureHeader{F::Jpeg, 64, 64, false}},
        HeaderCase{"JpegHuffmanTableIsNoFrame", jpeg(0xC4, 64, 64), std::nullopt},
        HeaderCase{"JpegOfNoWidth", jpeg(0xC0, 0, 64), std::nullopt},
        HeaderCase{"JpegCutBeforeItsFrame", cut(jpeg(0xC0, 9, 9), 24), std::nullopt},
        HeaderCase{"JpegScanBeforeAnyFrame", Bytes{0xFF, 0xD8, 0xFF, 0xDA, 0, 2, 0xFF, 0xD9},
                   std::nullopt},
        HeaderCase{"JpegSegmentOfNoLength", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 0, 0xFF, 0xD9},
                   std::nullopt},
        HeaderCase{"Gif", Bytes{'G', 'I', 'F', '8', '9', 'a', 16, 0, 16, 0}, std::nullopt},
        HeaderCase{"Bmp", Bytes{'B', 'M', 0x36, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0}, std::nullopt},
        HeaderCase{"Svg", bytesOf("<svg width=\"100000\" height=\"100000\"/>"), std::nullopt},
        HeaderCase{"Empty", Bytes{}, std::nullopt}),
    testsupport::CaseName());

TEST(PictureSizeLimitTest, RefusesASideAboveTheLimitAndSaysBothSizes) {
    // Empty text means accepted, and 8192 itself is still allowed. The cases below exceed the
    // limit on one side at a time, so each side must be checked by itself and not through the
    // area.
    EXPECT_EQ(PictureHeader::refusal(8192, 8192), "");
    EXPECT_EQ(PictureHeader::refusal(1, 1), "");
    EXPECT_EQ(PictureHeader::refusal(8193, 1),
              "the picture is 8193 x 1 pixels, larger than the limit of 8192 x 8192");
    EXPECT_EQ(PictureHeader::refusal(1, 8193),
              "the picture is 1 x 8193 pixels, larger than the limit of 8192 x 8192");
    // The product of these sides does not fit 32 bits, so a check that multiplied them in an int
    // could miss it.
    EXPECT_NE(PictureHeader::refusal(0x7FFFFFFF, 0x7FFFFFFF), "");
}

TEST(PictureSizeLimitTest, EveryShippedPictureIsCompleteAndWithinTheLimit) {
    size_t pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::string(GLIMMER_SOURCE_DIR) + "/Resources")) {
        // The comparison is case-sensitive, so a name ending in ".PNG" would be passed over.
        const auto extension = entry.path().extension();
        if (extension != ".png" && extension != ".jpg")
            continue;
        const std::string text = engine::test::readWholeFile(entry.path());
        const std::optional<PictureHeader> header = PictureHeader::read(bytesOf(text));
        ASSERT_TRUE(header) << entry.path();
        // The format comes from the bytes, so a JPEG saved under a .png name fails here.
        EXPECT_EQ(header->format, extension == ".png" ? F::Png : F::Jpeg) << entry.path();
        EXPECT_TRUE(header->complete) << entry.path();
        EXPECT_EQ(PictureHeader::refusal(header->width, header->height), "") << entry.path();
        ++pictures;
    }
    // Without this, a folder with no pictures would pass with nothing checked.
    EXPECT_GT(pictures, 0u);
}

}  // namespace
