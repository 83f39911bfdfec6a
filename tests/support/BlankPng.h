#pragma once

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

// Writes a valid PNG picture of one colour at `path`, of any size up to PNG's own limit, a row
// at a time: an 8192 x 8192 picture takes under 1 MB on disk and no more memory than one row
// to make, though it takes 256 MiB decoded. 8-bit RGB, the kind the software renderer decodes
// straight into its texture. False when the file cannot be written.
inline bool writeBlankPng(const std::string& path, uint32_t width, uint32_t height,
                          uint32_t rgb = 0x2080C0) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    auto chunk = [&out](const char* type, const std::vector<uint8_t>& data) {
        const uint32_t length = static_cast<uint32_t>(data.size());
        const uint8_t head[8] = {
            static_cast<uint8_t>(length >> 24), static_cast<uint8_t>(length >> 16),
            static_cast<uint8_t>(length >> 8),  static_cast<uint8_t>(length),
            static_cast<uint8_t>(type[0]),      static_cast<uint8_t>(type[1]),
            static_cast<uint8_t>(type[2]),      static_cast<uint8_t>(type[3])};
        uLong crc = crc32(0, head + 4, 4);
        if (!data.empty())  // given no bytes, crc32 starts again
            crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
        const uint8_t tail[4] = {static_cast<uint8_t>(crc >> 24), static_cast<uint8_t>(crc >> 16),
                                 static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc)};
        out.write(reinterpret_cast<const char*>(head), 8);
        out.write(reinterpret_cast<const char*>(data.data()),
                  static_cast<std::streamsize>(data.size()));
        out.write(reinterpret_cast<const char*>(tail), 4);
    };
    auto bigEndian = [](std::vector<uint8_t>& to, uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            to.push_back(static_cast<uint8_t>(value >> shift));
    };

    out.write("\x89PNG\r\n\x1a\n", 8);
    std::vector<uint8_t> header;
    bigEndian(header, width);
    bigEndian(header, height);
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, filtered, plain
    chunk("IHDR", header);

    // Each row: filter type 1 (each byte the difference from the pixel on its left), the
    // colour, and no difference from there on.
    std::vector<uint8_t> row(1 + size_t{width} * 3, 0);
    row[0] = 1;
    row[1] = static_cast<uint8_t>(rgb >> 16);
    row[2] = static_cast<uint8_t>(rgb >> 8);
    row[3] = static_cast<uint8_t>(rgb);
    z_stream zip{};
    deflateInit(&zip, Z_BEST_SPEED);
    std::vector<uint8_t> data;
    std::vector<uint8_t> buffer(64 * 1024);
    for (uint32_t y = 0; y < height; ++y) {
        zip.next_in = const_cast<Bytef*>(row.data());
        zip.avail_in = static_cast<uInt>(row.size());
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        int status = Z_OK;
        do {
            zip.next_out = buffer.data();
            zip.avail_out = static_cast<uInt>(buffer.size());
            status = deflate(&zip, flush);
            data.insert(data.end(), buffer.data(), zip.next_out);
        } while (zip.avail_out == 0 || (flush == Z_FINISH && status == Z_OK));
    }
    deflateEnd(&zip);
    chunk("IDAT", data);
    chunk("IEND", {});
    return static_cast<bool>(out);
}

}  // namespace testsupport
