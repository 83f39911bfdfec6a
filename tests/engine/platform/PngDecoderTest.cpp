/*
 * Measures PngDecoder against SDL_image on the same bytes: equal pixels for the pictures it takes,
 * a refusal for kinds it leaves alone, and failure on damaged data. Each test calls readHeader
 * first, because the width, height and alpha it finds set the size of the rows that decodeRows
 * passes to its callback. Damage behind an intact header shows only in the result of decodeRows.
 * The broken inputs are made from good files, by cutting, flipping bits or rewriting a chunk.
 * Without libpng the fixture skips them all.
 */
#include "engine/platform/sdl/PngDecoder.h"

#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace engine {
namespace {

// A file that cannot be opened gives an empty vector and no error here. Binary mode keeps the
// bytes as they are on platforms that translate line ends.
std::vector<uint8_t> resource(const std::string& name) {
    std::ifstream in(std::string(GLIMMER_SOURCE_DIR) + "/Resources/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The rows the decoder hands over, one after the other.
struct Decoded {
    bool ok = false;
    int rows = 0;
    std::vector<uint8_t> bytes;
};

Decoded decode(PngDecoder& png) {
    Decoded out;
    const size_t rowBytes = static_cast<size_t>(png.width()) * (png.hasAlpha() ? 4 : 3);
    out.ok = png.decodeRows([&](int y, const uint8_t* row) {
        // Comparing with the count so far demands that rows come from 0 upwards, with none left
        // out or repeated.
        EXPECT_EQ(y, out.rows);
        ++out.rows;
        // The bytes are copied during the call, so nothing here relies on the row pointer
        // afterwards.
        out.bytes.insert(out.bytes.end(), row, row + rowBytes);
    });
    return out;
}

class PngDecoderTest : public ::testing::Test {
protected:
    void SetUp() override {
#if !defined(GLIMMER_HAVE_LIBPNG)
        GTEST_SKIP() << "built without libpng: every picture goes through SDL_image";
#endif
    }
};

TEST_F(PngDecoderTest, DecodesRgbAndRgbaPicturesAsSdlImageDoes) {
    for (const char* name : {"itemslist.png", "LevelSelection.png"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = resource(name);
        PngDecoder png(bytes);
        ASSERT_TRUE(png.readHeader());
        // The final 1 lets SDL_image close the stream. The stream only refers to the vector's
        // memory, so the vector has to outlive the load.
        SDL_Surface* loaded =
            IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(png.hasAlpha(), loaded->format->Amask != 0);
        // Both formats name an order of bytes in memory, red first, whatever the processor's byte
        // order, so the rows can be compared directly with the decoder's.
        SDL_Surface* expected = SDL_ConvertSurfaceFormat(
            loaded, png.hasAlpha() ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24, 0);
        SDL_FreeSurface(loaded);
        ASSERT_EQ(png.width(), expected->w);
        ASSERT_EQ(png.height(), expected->h);
        const Decoded decoded = decode(png);
        EXPECT_TRUE(decoded.ok);
        EXPECT_EQ(decoded.rows, expected->h);
        const size_t rowBytes = static_cast<size_t>(expected->w) * (png.hasAlpha() ? 4 : 3);
        // The size is checked first because the loop indexes the decoded bytes; if rows are
        // missing it does not run. SDL's rows are reached through the pitch, which may include
        // padding.
        bool same = decoded.bytes.size() == rowBytes * expected->h;
        for (int y = 0; same && y < expected->h; ++y) {
            same = std::memcmp(&decoded.bytes[rowBytes * y],
                               static_cast<const uint8_t*>(expected->pixels) + y * expected->pitch,
                               rowBytes) == 0;
        }
        EXPECT_TRUE(same);
        SDL_FreeSurface(expected);
    }
}

TEST_F(PngDecoderTest, LeavesOtherKindsAndUnreadableHeadersToSdlImage) {
    // A palette picture, as SDL_image writes one from an 8-bit surface.
    SDL_Surface* indexed = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 8, SDL_PIXELFORMAT_INDEX8);
    ASSERT_NE(indexed, nullptr);
    const std::string path = ::testing::TempDir() + "/palette.png";
    ASSERT_EQ(IMG_SavePNG(indexed, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(indexed);
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> palette(std::istreambuf_iterator<char>(in),
                                       std::istreambuf_iterator<char>{});
    const std::vector<uint8_t> whole = resource("itemslist.png");
    // Twenty bytes hold the signature (8), the length and name of the first chunk (8) and the
    // width (4), so the header breaks off before the height.
    const std::vector<uint8_t> header(whole.begin(), whole.begin() + 20);
    for (const auto* bytes : {&palette, &header}) {
        PngDecoder png(*bytes);
        EXPECT_FALSE(png.readHeader());
    }
}

TEST_F(PngDecoderTest, DamagedDataFailsWithoutCrashing) {
    const std::vector<uint8_t> whole = resource("itemslist.png");
    // Both kinds of damage lie in the middle of the file and leave the header whole, so readHeader
    // must still succeed and the failure has to come from decoding.
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + whole.size() / 2);
    std::vector<uint8_t> flipped = whole;
    flipped[whole.size() / 2] ^= 0x5a;
    for (const auto* bytes : {&cut, &flipped}) {
        PngDecoder png(*bytes);
        ASSERT_TRUE(png.readHeader());
        EXPECT_FALSE(decode(png).ok);
    }
}

// The CRC-32 of PNG chunks (ISO 3309), bit by bit.
uint32_t chunkCrc(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // Subtracting the low bit from zero gives a mask of all ones when it is set and zero when
        // it is not, so the polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A small RGBA picture whose compressed data ends in a wrong Adler-32 while every chunk's CRC
// is right: only the zlib check can tell it is damaged.
std::vector<uint8_t> pictureWithWrongAdler() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, 0x80402010u);
    const std::string path = ::testing::TempDir() + "/wrong-adler.png";
    EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>{});
    // PNG stores its numbers with the highest byte first. Widening each byte before the shift
    // keeps the top one from being shifted into the sign of an int.
    const auto big = [&](size_t at) {
        return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 |
               uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
    };
    size_t lastData = 0;
    // Chunks start after the 8-byte signature and take 12 bytes besides their data: length, name
    // and CRC. A first chunk with 13 bytes of data thus puts the next one at 8 + 12 + 13 = 33. The
    // compressed stream may span several IDAT chunks, and its checksum ends the last one. No chunk
    // can start at 0, so 0 means none was found.
    for (size_t at = 8; at + 12 <= bytes.size(); at += 12 + big(at)) {
        if (std::memcmp(&bytes[at + 4], "IDAT", 4) == 0)
            lastData = at;
    }
    // An ASSERT would not compile here, since it returns without a value and this function returns
    // a vector.
    EXPECT_NE(lastData, 0u) << "the saved picture has no data chunk";
    const uint32_t length = big(lastData);
    bytes[lastData + 8 + length - 1] ^= 0x01;  // the Adler-32 ends the data
    // A chunk's CRC covers its name and data but not its length field, so it starts 4 bytes in and
    // runs over length + 4 bytes.
    const uint32_t crc = chunkCrc(&bytes[lastData + 4], length + 4);
    for (int i = 0; i < 4; ++i)
        bytes[lastData + 8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    return bytes;
}

TEST_F(PngDecoderTest, RefusesAWrongZlibChecksumAsSdlImageDoes) {
    const std::vector<uint8_t> bytes = pictureWithWrongAdler();
    SDL_Surface* loaded =
        IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    EXPECT_EQ(loaded, nullptr) << "SDL_image took a picture with a wrong Adler-32";
    // Freeing a null surface does nothing, so this line fits the expected refusal as well as a
    // load that wrongly succeeded.
    SDL_FreeSurface(loaded);
    PngDecoder png(bytes);
    ASSERT_TRUE(png.readHeader());
    EXPECT_FALSE(decode(png).ok) << "the decoder showed a picture SDL_image refuses";
}

}  // namespace
}  // namespace engine
