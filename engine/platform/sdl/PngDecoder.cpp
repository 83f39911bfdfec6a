/*
 * Pulls a PNG out of a byte span through libpng, one row at a time. readHeader has to run first:
 * it creates the libpng state, accepts or refuses the picture and sets the size that decodeRows
 * relies on. Both functions share that state through Reader, and each catches libpng's errors with
 * its own setjmp and turns them into false.
 */
#include "engine/platform/sdl/PngDecoder.h"

#if defined(GLIMMER_HAVE_LIBPNG)

#include <png.h>

#include <cstring>
#include <vector>

namespace engine {

// libpng's state and the unread rest of the bytes. Errors leave libpng through longjmp back
// into the calls below, which hold nothing that needs destroying.
struct PngDecoder::Reader {
    std::span<const uint8_t> bytes;
    size_t at = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;

    static void read(png_structp png, png_bytep out, size_t count) {
        // `at` never passes the end, so the subtraction cannot wrap. png_error does not return: it
        // ends in `fail`, so the copy below runs only when all the bytes asked for are there.
        auto* self = static_cast<Reader*>(png_get_io_ptr(png));
        if (count > self->bytes.size() - self->at)
            png_error(png, "read past the end");
        std::memcpy(out, self->bytes.data() + self->at, count);
        self->at += count;
    }
    static void fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
    static void warn(png_structp, png_const_charp) {}
};

PngDecoder::PngDecoder(std::span<const uint8_t> bytes) : reader_(new Reader{bytes}) {}

PngDecoder::~PngDecoder() {
    if (reader_->png)
        png_destroy_read_struct(&reader_->png, reader_->info ? &reader_->info : nullptr, nullptr);
    delete reader_;
}

bool PngDecoder::readHeader() {
    Reader& r = *reader_;
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, Reader::fail, Reader::warn);
    if (!r.png)
        return false;
    r.info = png_create_info_struct(r.png);
    if (!r.info)
        return false;
    // Every function that calls libpng sets its own jump target, because jumping into a function
    // that has already returned is undefined.
    if (setjmp(png_jmpbuf(r.png)))
        return false;
    png_set_read_fn(r.png, &r, Reader::read);
    // zlib's checksum over the inflated bytes is checked, as SDL_image checks it: a picture
    // one renderer refuses is refused by all.
    png_read_info(r.png, r.info);
    const int depth = png_get_bit_depth(r.png, r.info);
    const int type = png_get_color_type(r.png, r.info);
    if (depth != 8 || (type != PNG_COLOR_TYPE_RGB && type != PNG_COLOR_TYPE_RGB_ALPHA) ||
        png_get_interlace_type(r.png, r.info) != PNG_INTERLACE_NONE ||
        png_get_valid(r.png, r.info, PNG_INFO_tRNS)) {
        return false;
    }
    hasAlpha_ = type == PNG_COLOR_TYPE_RGB_ALPHA;
    png_read_update_info(r.png, r.info);
    width_ = static_cast<int>(png_get_image_width(r.png, r.info));
    height_ = static_cast<int>(png_get_image_height(r.png, r.info));
    // The buffer in decodeRows depends on this: a row 100 pixels wide must be 300 bytes as RGB or
    // 400 as RGBA.
    return png_get_rowbytes(r.png, r.info) == static_cast<size_t>(width_) * (hasAlpha_ ? 4 : 3);
}

bool PngDecoder::decodeRows(const std::function<void(int y, const uint8_t* row)>& take) {
    Reader& r = *reader_;
    // A picture refused for its format leaves the libpng state in place but the width at 0, so
    // both are checked.
    if (!r.png || width_ <= 0)
        return false;
    // Made before setjmp, so an error jump lands where the vector is still alive and the return
    // frees it.
    std::vector<uint8_t> row(static_cast<size_t>(width_) * 4);
    if (setjmp(png_jmpbuf(r.png)))
        return false;
    for (int y = 0; y < height_; ++y) {
        // Rows before a damaged one have already been handed out when false is returned.
        png_read_row(r.png, row.data(), nullptr);
        take(y, row.data());
    }
    // Reads on to the end chunk, so a file cut off after its last row also fails.
    png_read_end(r.png, nullptr);
    return true;
}

}  // namespace engine

#else  // without libpng every picture goes through SDL_image

namespace engine {

struct PngDecoder::Reader {};

PngDecoder::PngDecoder(std::span<const uint8_t>) {}
PngDecoder::~PngDecoder() = default;
bool PngDecoder::readHeader() {
    return false;
}
bool PngDecoder::decodeRows(const std::function<void(int, const uint8_t*)>&) {
    return false;
}

}  // namespace engine

#endif
