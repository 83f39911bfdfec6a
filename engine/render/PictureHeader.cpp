#include "engine/render/PictureHeader.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

uint16_t bigEndian16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

// Whether the mark lies within the last kEndMarkReach bytes.
bool endsWithMark(std::span<const uint8_t> bytes, std::span<const uint8_t> mark) {
    const size_t reach = std::min(bytes.size(), PictureHeader::kEndMarkReach);
    const auto tail = bytes.last(reach);
    return std::search(tail.begin(), tail.end(), mark.begin(), mark.end()) != tail.end();
}

// Whether the chunks after the signature follow one another within the bytes up to an IEND
// chunk. A chunk that claims more bytes than are left is a picture cut short, and a decoder
// that reads on past the end would inflate whatever it finds for as long as the chunk claims.
bool pngChunksEndInIend(std::span<const uint8_t> bytes) {
    size_t pos = 8;
    while (pos + 12 <= bytes.size()) {
        const uint32_t length = bigEndian32(bytes.data() + pos);
        if (length > 0x7FFFFFFFu || length > bytes.size() - pos - 12)
            return false;
        if (std::memcmp(bytes.data() + pos + 4, "IEND", 4) == 0)
            return true;
        pos += 12 + length;
    }
    return false;
}

// The IHDR chunk comes first, right after the 8-byte signature.
std::optional<PictureHeader> readPng(std::span<const uint8_t> bytes) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    const uint32_t width = bigEndian32(bytes.data() + 16);
    const uint32_t height = bigEndian32(bytes.data() + 20);
    // PNG allows sides up to 2^31 - 1; zero is invalid.
    if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) {
        return std::nullopt;
    }
    return PictureHeader{PictureHeader::Format::Png, static_cast<int>(width),
                         static_cast<int>(height), pngChunksEndInIend(bytes)};
}

// Walks the marker segments up to the first start-of-frame segment, which holds the size.
std::optional<PictureHeader> readJpeg(std::span<const uint8_t> bytes) {
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
        return std::nullopt;
    }
    size_t pos = 2;
    while (pos + 4 <= bytes.size()) {
        if (bytes[pos] != 0xFF) {
            return std::nullopt;
        }
        const uint8_t marker = bytes[pos + 1];
        if (marker == 0xFF) {  // fill byte
            ++pos;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // segments without length
            pos += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) {  // end of picture or scan data before any frame
            return std::nullopt;
        }
        const size_t length = bigEndian16(bytes.data() + pos + 2);
        if (length < 2) {
            return std::nullopt;
        }
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            // length(2) precision(1) height(2) width(2)
            if (length < 7 || pos + 9 > bytes.size()) {
                return std::nullopt;
            }
            const int height = bigEndian16(bytes.data() + pos + 5);
            const int width = bigEndian16(bytes.data() + pos + 7);
            if (width == 0) {
                return std::nullopt;
            }
            // A height of 0 means a later marker gives it; the width alone is then checked.
            static const uint8_t kEnd[2] = {0xFF, 0xD9};
            return PictureHeader{PictureHeader::Format::Jpeg, width, height,
                                 endsWithMark(bytes, kEnd)};
        }
        pos += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureHeader> PictureHeader::read(std::span<const uint8_t> bytes) {
    if (std::optional<PictureHeader> png = readPng(bytes)) {
        return png;
    }
    return readJpeg(bytes);
}

std::string PictureHeader::refusal(int width, int height) {
    if (width <= kMaxSide && height <= kMaxSide) {
        return {};
    }
    const std::string limit = std::to_string(kMaxSide);
    return "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels, larger than the limit of " + limit + " x " + limit;
}

}  // namespace engine
