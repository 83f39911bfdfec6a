#include "engine/platform/sdl/SdlRenderDevice.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/sdl/PngDecoder.h"
#include "engine/platform/sdl/ScaledRectCopy.h"
#include "engine/render/PictureHeader.h"

namespace engine {

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");
static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color), "Vertex colour offset");
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord), "Vertex uv offset");

// An SDL texture, filtered when scaled; also usable as a render target.
// `opaque` when every pixel is (a picture without an alpha channel). One that its device can
// make again (`remake`) is on the device's books while it lives.
class SdlTexture final : public RenderTarget {
public:
    SdlTexture(SdlRenderDevice& device, SDL_Texture* texture, bool opaque,
               std::function<SDL_Texture*()> remake)
        : device_(remake ? &device : nullptr), opaque_(opaque), remake_(std::move(remake)) {
        take(texture);
        if (device_)
            device_->live_.insert(this);
    }
    ~SdlTexture() override {
        if (device_)
            device_->live_.erase(this);
        if (texture_)
            SDL_DestroyTexture(texture_);
    }
    int width() const override { return width_; }
    int height() const override { return height_; }
    SDL_Texture* get() const { return texture_; }
    bool isOpaque() const { return opaque_; }
    uint32_t format() const { return format_; }
    // Tells this texture's pictures apart from those of every other, past or present.
    uint64_t serial() const { return serial_; }
    // Sets the blend mode unless it is set already (the call is not free).
    void setBlendMode(SDL_BlendMode blend) const {
        if (blend == blend_)
            return;
        SDL_SetTextureBlendMode(texture_, blend);
        blend_ = blend;
    }
    // The renderer has gone, and its textures with it.
    void forget() { texture_ = nullptr; }

    // Made again from the source on the device's new renderer; false when it cannot be.
    bool remake() {
        take(remake_());
        return texture_ != nullptr;
    }
    // The device goes before the texture: its renderer takes the SDL texture with it.
    void detach() {
        device_ = nullptr;
        texture_ = nullptr;
    }

private:
    void take(SDL_Texture* texture) {
        texture_ = texture;
        static uint64_t made = 0;
        serial_ = ++made;
        if (!texture_)
            return;
        SDL_QueryTexture(texture_, &format_, nullptr, &width_, &height_);
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
        blend_ = SDL_BLENDMODE_BLEND;
    }

    SdlRenderDevice* device_;
    SDL_Texture* texture_ = nullptr;
    bool opaque_;
    std::function<SDL_Texture*()> remake_;
    uint32_t format_ = 0;
    uint64_t serial_ = 0;
    int width_ = 0;
    int height_ = 0;
    mutable SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
};

namespace {

// For the software renderer, its own 32-bit format with alpha (the one it
// lists first), which it blends several times faster than any other; 0 for a
// GPU renderer, which takes pictures as they come.
uint32_t ownFormat(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE)) {
        return 0;
    }
    for (uint32_t i = 0; i < info.num_texture_formats; ++i) {
        const uint32_t format = info.texture_formats[i];
        if (!SDL_ISPIXELFORMAT_FOURCC(format) && SDL_ISPIXELFORMAT_ALPHA(format) &&
            SDL_BYTESPERPIXEL(format) == 4) {
            return format;
        }
    }
    return 0;
}

// Converts pixels as SDL_ConvertPixels does. The two conversions every picture
// needs on the way to the software renderer (RGBA or RGB bytes to ARGB words)
// are done here in a loop the compiler vectorises: SDL's general converter
// takes some fifty instructions a pixel for them.
bool copyPixels(int width, int height, uint32_t from, const void* pixels, int pitch, uint32_t to,
                void* out, int outPitch) {
    const bool rgba = from == SDL_PIXELFORMAT_RGBA32;
    const bool rgb = from == SDL_PIXELFORMAT_RGB24;
    if (to != SDL_PIXELFORMAT_ARGB8888 || SDL_BYTEORDER != SDL_LIL_ENDIAN || (!rgba && !rgb)) {
        return SDL_ConvertPixels(width, height, from, pixels, pitch, to, out, outPitch) == 0;
    }
    for (int y = 0; y < height; ++y) {
        const auto* src = static_cast<const uint8_t*>(pixels) + static_cast<size_t>(y) * pitch;
        auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out) +
                                                static_cast<size_t>(y) * outPitch);
        if (rgba) {
            // Bytes R G B A are the word 0xAABBGGRR; ARGB swaps its red and blue.
            for (int x = 0; x < width; ++x) {
                uint32_t p;
                std::memcpy(&p, src + 4 * x, 4);
                dst[x] = (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
            }
        } else {
            for (int x = 0; x < width; ++x, src += 3) {
                dst[x] = 0xFF000000u | uint32_t{src[0]} << 16 | uint32_t{src[1]} << 8 | src[2];
            }
        }
    }
    return true;
}

// The bytes of the band a stretch is made in: enough rows to be worth SDL's copy, few enough
// to stay in the processor's cache until it is copied.
constexpr int kBandBytes = 128 * 1024;

// The corners of the render queue's quad: two triangles, bottom-left, bottom-right, top-left
// and bottom-right, top-right, top-left.
bool isOneQuad(std::span<const Vertex> vertices, std::span<const int> indices) {
    constexpr int kQuad[6] = {0, 1, 2, 1, 3, 2};
    return vertices.size() == 4 && std::equal(indices.begin(), indices.end(), kQuad, kQuad + 6);
}

SDL_BlendMode toSdl(BlendMode blend) {
    switch (blend) {
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::None:
            return SDL_BLENDMODE_NONE;
        case BlendMode::Normal:
            break;
    }
    return SDL_BLENDMODE_BLEND;
}

}  // namespace

SDL_Renderer* SdlRenderDevice::createRenderer(SDL_Window* window, const std::string& driver,
                                              std::string* error) {
    // Presents wait for the screen where the renderer offers it (SDL falls back to not waiting).
    SDL_Renderer* renderer = nullptr;
    if (driver.empty()) {
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer)
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    } else {
        int index = -1;
        for (int i = 0; i < SDL_GetNumRenderDrivers() && index < 0; ++i) {
            SDL_RendererInfo info;
            if (SDL_GetRenderDriverInfo(i, &info) == 0 && driver == info.name)
                index = i;
        }
        if (index < 0) {
            if (error)
                *error = "SDL has no " + driver + " renderer here";
            return nullptr;
        }
        renderer = SDL_CreateRenderer(window, index, SDL_RENDERER_PRESENTVSYNC);
    }
    if (!renderer && error)
        *error = SDL_GetError();
    return renderer;
}

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, bool presents)
    : renderer_(renderer),
      presents_(presents),
      ownFormat_(ownFormat(renderer)),
      stretched_(renderer, ownFormat_) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (!ownFormat_)
        SDL_AddEventWatch(&SdlRenderDevice::watchResets, this);
}

SdlRenderDevice::~SdlRenderDevice() {
    if (!ownFormat_)
        SDL_DelEventWatch(&SdlRenderDevice::watchResets, this);
    for (SdlTexture* texture : live_)
        texture->detach();
    if (band_)
        SDL_DestroyTexture(band_);
    stretched_.clear();
    SDL_DestroyRenderer(renderer_);
}

int SdlRenderDevice::watchResets(void* device, SDL_Event* event) {
    if (event->type == SDL_RENDER_DEVICE_RESET)
        static_cast<SdlRenderDevice*>(device)->deviceLost_ = true;
    return 0;
}

bool SdlRenderDevice::presentsOnVsync() const {
    SDL_RendererInfo info;
    return presents_ && renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
           (info.flags & SDL_RENDERER_PRESENTVSYNC);
}

std::string SdlRenderDevice::rendererName() const {
    SDL_RendererInfo info;
    return renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "";
}

void SdlRenderDevice::beginFrame() {
    // A targets reset (SDL_RENDER_TARGETS_RESET) needs nothing: every frame that shows a
    // render target draws it afresh.
    if (deviceLost_.exchange(false))
        restoreLostDevice();
}

void SdlRenderDevice::restoreLostDevice() {
    const std::string driver = rendererName();
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    for (SdlTexture* texture : live_)
        texture->forget();
    SDL_DestroyRenderer(renderer_);
    std::string error;
    renderer_ = createRenderer(window, driver, &error);
    if (!renderer_) {
        Log::writef("The %s renderer was lost and cannot be made again (%s); nothing is drawn",
                    driver.c_str(), error.c_str());
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    boundTexture_ = nullptr;
    program_ = kNoProgram;
    size_t failed = 0;
    for (SdlTexture* texture : live_)
        failed += !texture->remake();
    Log::writef("The %s renderer was reset: %zu textures made again from their sources%s",
                driver.c_str(), live_.size() - failed,
                failed ? (", " + std::to_string(failed) + " could not be").c_str() : "");
}

std::unique_ptr<SdlTexture> SdlRenderDevice::wrap(SDL_Texture* texture, bool opaque,
                                                  std::function<SDL_Texture*()> remake) {
    if (!texture)
        return nullptr;
    return std::make_unique<SdlTexture>(*this, texture, opaque,
                                        ownFormat_ ? nullptr : std::move(remake));
}

Size SdlRenderDevice::outputSize() const {
    int w = 0, h = 0;
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    if (target) {
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    } else {
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    }
    return Size(static_cast<float>(w), static_cast<float>(h));
}

SDL_Texture* SdlRenderDevice::filledTexture(int width, int height,
                                            const std::function<bool(void*, int)>& fill) {
    // A streaming texture of the software renderer is its pixels themselves: the picture is
    // written straight into it, in one pass.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, ownFormat_, SDL_TEXTUREACCESS_STREAMING, width, height);
    void* out = nullptr;
    int outPitch = 0;
    if (!texture || SDL_LockTexture(texture, nullptr, &out, &outPitch) != 0) {
        if (texture)
            SDL_DestroyTexture(texture);
        return nullptr;
    }
    const bool filled = fill(out, outPitch);
    SDL_UnlockTexture(texture);
    if (!filled) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

SDL_Texture* SdlRenderDevice::convertedTexture(const void* pixels, int pitch, uint32_t format,
                                               int width, int height) {
    return filledTexture(width, height, [&](void* out, int outPitch) {
        return copyPixels(width, height, format, pixels, pitch, ownFormat_, out, outPitch);
    });
}

std::unique_ptr<DeviceTexture> SdlRenderDevice::decodedPngTexture(std::span<const uint8_t> bytes) {
    PngDecoder png(bytes);
    if (!ownFormat_ || !png.readHeader())
        return nullptr;
    const uint32_t format = png.hasAlpha() ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
    const int width = png.width();
    SDL_Texture* texture = filledTexture(width, png.height(), [&](void* out, int pitch) {
        bool converted = true;
        const bool decoded = png.decodeRows([&](int y, const uint8_t* row) {
            converted =
                converted &&
                copyPixels(width, 1, format, row, width * 4, ownFormat_,
                           static_cast<uint8_t*>(out) + static_cast<size_t>(y) * pitch, pitch);
        });
        return decoded && converted;
    });
    return wrap(texture, !png.hasAlpha(), nullptr);
}

SDL_Texture* SdlRenderDevice::pixelTexture(const Image& image) {
    const int pitch = image.width * 4;
    if (ownFormat_) {
        return convertedTexture(image.pixels.data(), pitch, SDL_PIXELFORMAT_RGBA32, image.width,
                                image.height);
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (texture)
        SDL_UpdateTexture(texture, nullptr, image.pixels.data(), pitch);
    return texture;
}

std::unique_ptr<DeviceTexture> SdlRenderDevice::createTexture(const Image& image) {
    if (image.empty())
        return nullptr;
    ++counting_.texturesMade;
    ++counting_.textureUploads;
    return wrap(pixelTexture(image), false, [this, image] { return pixelTexture(image); });
}

std::unique_ptr<DeviceTexture> SdlRenderDevice::decodeTexture(std::span<const uint8_t> bytes,
                                                              std::string* error) {
    // Only PNG and JPEG pictures are decoded, and only when their header declares a size within
    // the limit: nothing is spent on a picture too large to hold.
    const std::optional<PictureHeader> header = PictureHeader::read(bytes);
    if (!header) {
        if (error)
            *error = "not a PNG or JPEG picture, or its header is damaged";
        return nullptr;
    }
    if (std::string refusal = PictureHeader::refusal(header->width, header->height);
        !refusal.empty()) {
        if (error)
            *error = std::move(refusal);
        return nullptr;
    }
    // A GPU refuses a texture larger than its limit (often 4096 a side on phones), but only
    // once the picture is decoded: it is refused here before that.
    if (std::string refusal = beyondTextureLimit(header->width, header->height); !refusal.empty()) {
        if (error)
            *error = std::move(refusal);
        return nullptr;
    }
    // A JPEG decoder fills a cut-short picture with grey without a word; it is refused here.
    if (!header->complete) {
        if (error)
            *error = "the picture is cut short (its end mark is missing)";
        return nullptr;
    }
    ++counting_.texturesMade;
    ++counting_.textureUploads;
    // The common PNG pictures go straight into their texture; anything else, and any picture
    // that fails there, is decoded by SDL_image (which also words the errors).
    if (header->format == PictureHeader::Format::Png) {
        if (auto texture = decodedPngTexture(bytes))
            return texture;
    }
    bool opaque = false;
    SDL_Texture* texture = decodedTexture(bytes, &opaque, error);
    if (!texture)
        return nullptr;
    return wrap(texture, opaque, [this, source = std::vector<uint8_t>(bytes.begin(), bytes.end())] {
        bool reloadedOpaque = false;
        return decodedTexture(source, &reloadedOpaque, nullptr);
    });
}

std::string SdlRenderDevice::beyondTextureLimit(int width, int height) const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0)
        return {};
    const int maxWidth = info.max_texture_width;
    const int maxHeight = info.max_texture_height;
    if ((maxWidth <= 0 || width <= maxWidth) && (maxHeight <= 0 || height <= maxHeight))
        return {};
    return "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels, larger than the " + info.name + " renderer's limit of " +
           std::to_string(maxWidth) + " x " + std::to_string(maxHeight);
}

SDL_Texture* SdlRenderDevice::decodedTexture(std::span<const uint8_t> bytes, bool* opaque,
                                             std::string* error) {
    // The format's own decoder: SDL_image's general loader would guess the format again from
    // the bytes and might take them for another one.
    const bool png = PictureHeader::read(bytes)->format == PictureHeader::Format::Png;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = nullptr;
    if (stream) {
        surface = png ? IMG_LoadPNG_RW(stream) : IMG_LoadJPG_RW(stream);
        SDL_RWclose(stream);
    }
    if (!surface) {
        if (error)
            *error = std::string("not a readable picture (") + IMG_GetError() + ")";
        return nullptr;
    }
    // A JPEG may give its height only after the first scan.
    if (std::string refusal = PictureHeader::refusal(surface->w, surface->h); !refusal.empty()) {
        SDL_FreeSurface(surface);
        if (error)
            *error = std::move(refusal);
        return nullptr;
    }
    // A picture without an alpha channel gets an opaque one and is marked so. Pictures with a
    // palette or a colour key are left to SDL, which turns them into textures with alpha.
    const bool direct =
        !SDL_ISPIXELFORMAT_INDEXED(surface->format->format) && !SDL_HasColorKey(surface);
    *opaque = direct && surface->format->Amask == 0;
    SDL_Texture* texture = !ownFormat_ ? gpuTexture(surface)
                           : direct
                               ? convertedTexture(surface->pixels, surface->pitch,
                                                  surface->format->format, surface->w, surface->h)
                               : SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!texture && error)
        *error = std::string("cannot make a texture (") + SDL_GetError() + ")";
    return texture;
}

SDL_Texture* SdlRenderDevice::gpuTexture(SDL_Surface* surface) {
    // Of a picture without alpha SDL would make an RGB texture, whose padding byte the
    // OpenGL ES renderer reads as alpha 0: drawn into a render target, such a picture left
    // nothing there. Every picture goes to a GPU with an alpha channel (opaque where it had
    // none).
    SDL_Surface* withAlpha = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!withAlpha)
        return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, withAlpha);
    SDL_FreeSurface(withAlpha);
    return texture;
}

SDL_Texture* SdlRenderDevice::targetTexture(int width, int height) {
    return SDL_CreateTexture(renderer_, ownFormat_ ? ownFormat_ : uint32_t{SDL_PIXELFORMAT_RGBA32},
                             SDL_TEXTUREACCESS_TARGET, width, height);
}

std::unique_ptr<RenderTarget> SdlRenderDevice::createRenderTarget(int width, int height) {
    ++counting_.targetsMade;
    return wrap(targetTexture(width, height), false,
                [this, width, height] { return targetTexture(width, height); });
}

void SdlRenderDevice::clear(Color4B color) {
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderDevice::setTarget(RenderTarget* target) {
    SDL_SetRenderTarget(renderer_, target ? static_cast<SdlTexture*>(target)->get() : nullptr);
}

void SdlRenderDevice::setClip(const Rect* pixelRect) {
    if (!pixelRect) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const int x0 = static_cast<int>(std::floor(pixelRect->minX()));
    const int y0 = static_cast<int>(std::floor(pixelRect->minY()));
    const int x1 = static_cast<int>(std::ceil(pixelRect->maxX()));
    const int y1 = static_cast<int>(std::ceil(pixelRect->maxY()));
    SDL_Rect clip{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(renderer_, &clip);
}

void SdlRenderDevice::drawTriangles(const DeviceTexture* texture, BlendMode blend,
                                    std::span<const Vertex> vertices,
                                    std::span<const int> indices) {
    SDL_Texture* sdlTexture = nullptr;
    if (texture) {
        const auto* sdl = static_cast<const SdlTexture*>(texture);
        sdlTexture = sdl->get();
        // An opaque picture drawn at full opacity covers what is under it: copying is the
        // same as blending, and several times faster.
        const bool covers = blend == BlendMode::Normal && sdl->isOpaque() &&
                            std::all_of(vertices.begin(), vertices.end(),
                                        [](const Vertex& v) { return v.a == 255; });
        const SDL_BlendMode mode = covers ? SDL_BLENDMODE_NONE : toSdl(blend);
        sdl->setBlendMode(mode);
        if (drewStretched(*sdl, mode, vertices, indices))
            return;
        countDraw(sdlTexture, sdl->format());
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, toSdl(blend));
        countDraw(nullptr, 0);
    }
    SDL_RenderGeometry(renderer_, sdlTexture, reinterpret_cast<const SDL_Vertex*>(vertices.data()),
                       static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

SDL_Texture* SdlRenderDevice::band(int width) {
    if (band_ && bandWidth_ >= width)
        return band_;
    if (band_)
        SDL_DestroyTexture(band_);
    bandWidth_ = width;
    bandRows_ = std::max(1, kBandBytes / (4 * width));
    band_ = SDL_CreateTexture(renderer_, ownFormat_, SDL_TEXTUREACCESS_STREAMING, bandWidth_,
                              bandRows_);
    if (!band_)
        bandWidth_ = bandRows_ = 0;
    return band_;
}

bool SdlRenderDevice::drewStretched(const SdlTexture& picture, SDL_BlendMode blend,
                                    std::span<const Vertex> vertices,
                                    std::span<const int> indices) {
    if (!LinearStretch::kMatchesSdl || !ownFormat_ || !isOneQuad(vertices, indices))
        return false;
    SDL_Texture* texture = picture.get();
    // Pictures made here are of the renderer's own format, and their pixels can be read.
    uint32_t format = 0;
    int access = 0, width = 0, height = 0;
    SDL_ScaleMode scaleMode = SDL_ScaleModeNearest;
    if (SDL_QueryTexture(texture, &format, &access, &width, &height) != 0 || format != ownFormat_ ||
        access != SDL_TEXTUREACCESS_STREAMING ||
        SDL_GetTextureScaleMode(texture, &scaleMode) != 0 || scaleMode != SDL_ScaleModeLinear) {
        return false;
    }
    float scaleX = 0, scaleY = 0;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    if (scaleX != 1 || scaleY != 1)
        return false;
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer_, &viewport);
    SDL_Rect clip;
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    if (clipped)
        SDL_RenderGetClipRect(renderer_, &clip);
    const Size target = outputSize();
    const std::optional<ScaledRectCopy> copy = ScaledRectCopy::of(
        vertices.first<4>(), width, height, viewport, static_cast<int>(target.width),
        static_cast<int>(target.height), clipped ? &clip : nullptr);
    if (!copy)
        return false;
    const SDL_Rect& window = copy->window;
    const StretchedPictures::Key key{picture.serial(), copy->source, copy->width, copy->height,
                                     window};
    const StretchedPictures::Found kept = stretched_.lookUp(key);
    if (kept.texture && !kept.empty)
        return copyStretched(kept.texture, blend, vertices[0], *copy, window.y, window.h);
    stretch_.setUp(copy->source.w, copy->source.h, copy->width, copy->height, window.x, window.w);
    if (kept.empty) {
        // Kept from this frame on: stretched whole, once.
        if (stretchInto(kept.texture, texture, *copy, window.y, window.h))
            return copyStretched(kept.texture, blend, vertices[0], *copy, window.y, window.h);
        stretched_.drop(key);
    }

    SDL_Texture* rows = band(window.w);
    if (!rows)
        return false;
    const int end = window.y + window.h;
    int row = window.y;
    for (; row < end; row += bandRows_) {
        const int count = std::min(bandRows_, end - row);
        if (!stretchInto(rows, texture, *copy, row, count) ||
            !copyStretched(rows, blend, vertices[0], *copy, row, count)) {
            break;
        }
    }
    // Once a band is drawn the quad is not handed to SDL as well: blended twice, it would show.
    return row > window.y;
}

bool SdlRenderDevice::stretchInto(SDL_Texture* out, SDL_Texture* texture,
                                  const ScaledRectCopy& copy, int firstRow, int rows) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0)
        return false;
    void* outPixels = nullptr;
    int outPitch = 0;
    if (SDL_LockTexture(out, nullptr, &outPixels, &outPitch) != 0) {
        SDL_UnlockTexture(texture);
        return false;
    }
    const auto* source = static_cast<const uint8_t*>(pixels) +
                         static_cast<size_t>(copy.source.y) * pitch +
                         static_cast<size_t>(copy.source.x) * 4;
    stretch_.makeRows(source, pitch, firstRow, rows, static_cast<uint8_t*>(outPixels), outPitch);
    SDL_UnlockTexture(out);
    SDL_UnlockTexture(texture);
    return true;
}

bool SdlRenderDevice::copyStretched(SDL_Texture* rows, SDL_BlendMode blend, const Vertex& tint,
                                    const ScaledRectCopy& copy, int firstRow, int count) {
    const SDL_Rect& window = copy.window;
    // Copied as SDL copies a stretched picture: tinted and blended as the quad.
    SDL_SetTextureBlendMode(rows, blend);
    SDL_SetTextureColorMod(rows, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(rows, tint.a);
    const SDL_Rect from{0, 0, window.w, count};
    const SDL_Rect to{copy.origin.x + window.x, copy.origin.y + firstRow, window.w, count};
    countDraw(rows, ownFormat_);  // software only: the rows are no upload to a GPU
    return SDL_RenderCopy(renderer_, rows, &from, &to) == 0;
}

void SdlRenderDevice::countDraw(const SDL_Texture* texture, uint32_t format) {
    ++counting_.drawCalls;
    if (texture && texture != boundTexture_)
        ++counting_.textureBinds;
    boundTexture_ = texture ? texture : boundTexture_;
    const uint32_t program = texture ? format : 0;
    if (program != program_)
        ++counting_.shaderSwitches;
    program_ = program;
}

void SdlRenderDevice::present() {
    stretched_.endFrame();
    if (presents_)
        SDL_RenderPresent(renderer_);
    lastFrame_ = counting_;
    counting_ = {};
}

Image SdlRenderDevice::readPixels() {
    Image image;
    const Size size = outputSize();
    image.width = static_cast<int>(size.width);
    image.height = static_cast<int>(size.height);
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(),
                             image.width * 4) != 0) {
        return {};
    }
    return image;
}

}  // namespace engine
