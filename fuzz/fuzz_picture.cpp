// Feeds arbitrary bytes to the picture header reader and to the decoder of the headless
// stage's render device. A picture is only decoded when its header declares a PNG or JPEG of
// at most the size limit and its end mark is there; whatever is decoded has the size its
// header declares.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/PictureHeader.h"
#include "engine/render/RenderDevice.h"
#include "engine/Stage.h"
#include "engine/View.h"
#include "fuzz/support/FuzzWorkspace.h"

namespace {

// Pictures with a side above this are not decoded here, only checked against the limit: each
// would take the fuzzer up to 256 MiB and a long while.
constexpr int kLargestDecoded = 1024;

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::FuzzWorkspace::instance(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::RenderDevice& device = engine::Stage::instance()->view()->device();
    const std::span<const uint8_t> bytes(data, size);
    const std::optional<engine::PictureHeader> header = engine::PictureHeader::read(bytes);
    if (header && (header->width <= 0 || header->height < 0)) {
        fault("the header reader gave a size that no picture has");
    }
    const bool tooLarge =
        header && !engine::PictureHeader::refusal(header->width, header->height).empty();
    if (header && !tooLarge &&
        (header->width > kLargestDecoded || header->height > kLargestDecoded)) {
        return 0;
    }
    std::string error;
    const std::unique_ptr<engine::DeviceTexture> texture = device.decodeTexture(bytes, &error);
    if (!texture) {
        if (error.empty()) {
            fault("a refused picture must say why");
        }
        return 0;
    }
    if (!header || tooLarge || !header->complete) {
        fault("a picture was decoded that its header should have kept out");
    }
    if (texture->width() != header->width ||
        (header->height > 0 && texture->height() != header->height)) {
        fault("the picture decoded to " + std::to_string(texture->width()) + " x " +
              std::to_string(texture->height()) + ", its header said " +
              std::to_string(header->width) + " x " + std::to_string(header->height));
    }
    return 0;
}
