#include "engine/platform/sdl/SdlRenderDevice.h"

#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/sdl/LinearStretch.h"
#include "engine/platform/sdl/ScaledRectCopy.h"

namespace engine {
namespace {

constexpr int kTargetWidth = 64;
constexpr int kTargetHeight = 48;
constexpr int kPictureWidth = 90;
constexpr int kPictureHeight = 60;
constexpr Color4B kBackground{30, 60, 90, 255};
constexpr int kQuad[6] = {0, 1, 2, 1, 3, 2};

// A picture of noise, alpha included.
Image noise(unsigned seed = 11) {
    Image image;
    image.width = kPictureWidth;
    image.height = kPictureHeight;
    image.pixels.resize(static_cast<size_t>(kPictureWidth) * kPictureHeight * 4);
    std::mt19937 random(seed);
    for (uint8_t& byte : image.pixels)
        byte = static_cast<uint8_t>(random());
    return image;
}

// A blend mode of the device and the SDL one it stands for.
struct Blend {
    BlendMode device;
    SDL_BlendMode sdl;
};
constexpr Blend kNormal{BlendMode::Normal, SDL_BLENDMODE_BLEND};
constexpr Blend kAdded{BlendMode::Additive, SDL_BLENDMODE_ADD};
constexpr Blend kCopied{BlendMode::None, SDL_BLENDMODE_NONE};

struct DrawCase {
    const char* name;
    SDL_FRect place;  // in target pixels, top-left origin
    SDL_FRect part;   // texture coordinates: u, v of the top-left corner, then sizes
    Color4B tint;
    Blend blend;
    std::optional<SDL_Rect> clip;
    bool intoTarget;            // a render target of 40 x 30 pixels rather than the screen
    bool stretchedByTheDevice;  // rather than left to SDL
    Color4B oddCorner = tint;   // the tint of the top-right corner
};

constexpr Color4B kWhite{255, 255, 255, 255};
constexpr SDL_FRect kWhole{0, 0, 1, 1};

const DrawCase kCases[] = {
    {"ShrunkInside", {5, 4, 40, 30}, kWhole, kWhite, kNormal, {}, false, true},
    {"APartGrown", {2, 3, 60, 41}, {0.1f, 0.2f, 0.4f, 0.4f}, kWhite, kNormal, {}, false, true},
    {"CornersBetweenPixels", {3.7f, 2.2f, 40.6f, 29.9f}, kWhole, kWhite, kNormal, {}, false, true},
    // SDL cuts the picture to the clip first and stretches what is left.
    {"CutByTheClip", {0, 0, 50, 40}, kWhole, kWhite, kNormal, SDL_Rect{7, 5, 30, 21}, false, true},
    // SDL stretches the whole picture and cuts it afterwards.
    {"StickingOut", {-13.5f, -9.75f, 100, 70}, kWhole, kWhite, kNormal, {}, false, true},
    {"StickingOutAndClipped",
     {-13.5f, -9.75f, 100, 70},
     kWhole,
     kWhite,
     kNormal,
     SDL_Rect{10, 10, 20, 20},
     false,
     true},
    {"TintedAndHalfTransparent",
     {5, 4, 40, 30},
     kWhole,
     {200, 120, 60, 128},
     kNormal,
     {},
     false,
     true},
    {"Added", {5, 4, 40, 30}, kWhole, kWhite, kAdded, {}, false, true},
    {"CopiedOver", {5, 4, 40, 30}, kWhole, kWhite, kCopied, {}, false, true},
    {"IntoARenderTarget", {3, 3, 50, 37}, kWhole, kWhite, kNormal, {}, true, true},
    {"Mirrored", {5, 4, 40, 30}, {1, 0, -1, 1}, kWhite, kNormal, {}, false, false},
    {"Unscaled", {5, 4, 45, 30}, {0, 0, 0.5f, 0.5f}, kWhite, kNormal, {}, false, false},
    {"TintsDiffer", {5, 4, 40, 30}, kWhole, kWhite, kNormal, {}, false, false, {255, 0, 0, 255}},
    {"OffTheTarget", {70, 50, 40, 30}, kWhole, kWhite, kNormal, {}, false, false},
};

// Bottom-left, bottom-right, top-left, top-right, as the render queue sends a quad.
std::vector<Vertex> corners(const DrawCase& c) {
    const SDL_FRect& p = c.place;
    const float u0 = c.part.x, v0 = c.part.y, u1 = c.part.x + c.part.w, v1 = c.part.y + c.part.h;
    const auto at = [](float x, float y, Color4B t, float u, float v) {
        return Vertex{x, y, t.r, t.g, t.b, t.a, u, v};
    };
    return {at(p.x, p.y + p.h, c.tint, u0, v1), at(p.x + p.w, p.y + p.h, c.tint, u1, v1),
            at(p.x, p.y, c.tint, u0, v0), at(p.x + p.w, p.y, c.oddCorner, u1, v0)};
}

class SdlRenderDeviceStretchTest : public ::testing::TestWithParam<DrawCase> {
protected:
    void SetUp() override {
        for (SDL_Surface** s : {&ours_, &theirs_}) {
            *s = SDL_CreateRGBSurfaceWithFormat(0, kTargetWidth, kTargetHeight, 32,
                                                SDL_PIXELFORMAT_ARGB8888);
            ASSERT_NE(*s, nullptr) << SDL_GetError();
        }
        device_ = std::make_unique<SdlRenderDevice>(SDL_CreateSoftwareRenderer(ours_));
        sdl_ = SDL_CreateSoftwareRenderer(theirs_);
        ASSERT_NE(sdl_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        device_.reset();
        if (sdl_)
            SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(ours_);
        SDL_FreeSurface(theirs_);
    }

    // SDL's own drawing of the case, read back as RGBA bytes.
    std::vector<uint8_t> drawnBySdl(const DrawCase& c, const Image& picture) {
        SDL_Texture* texture =
            SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                              picture.width, picture.height);
        std::vector<uint8_t> argb(picture.pixels.size());
        SDL_ConvertPixels(picture.width, picture.height, SDL_PIXELFORMAT_RGBA32,
                          picture.pixels.data(), picture.width * 4, SDL_PIXELFORMAT_ARGB8888,
                          argb.data(), picture.width * 4);
        SDL_UpdateTexture(texture, nullptr, argb.data(), picture.width * 4);
        SDL_SetTextureBlendMode(texture, c.blend.sdl);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        SDL_Texture* target = nullptr;
        if (c.intoTarget) {
            target =
                SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 40, 30);
            SDL_SetRenderTarget(sdl_, target);
        }
        SDL_SetRenderDrawColor(sdl_, kBackground.r, kBackground.g, kBackground.b, kBackground.a);
        SDL_RenderClear(sdl_);
        if (c.clip)
            SDL_RenderSetClipRect(sdl_, &*c.clip);
        const std::vector<Vertex> quad = corners(c);
        SDL_RenderGeometry(sdl_, texture, reinterpret_cast<const SDL_Vertex*>(quad.data()), 4,
                           kQuad, 6);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl_, &w, &h);
        if (target)
            SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
        std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
        SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4);
        if (target)
            SDL_DestroyTexture(target);
        SDL_DestroyTexture(texture);
        return pixels;
    }

    // The device's drawing of the case in one frame, read back as RGBA bytes.
    std::vector<uint8_t> drawnByTheDevice(const DrawCase& c, const DeviceTexture& texture) {
        std::unique_ptr<RenderTarget> target;
        if (c.intoTarget) {
            target = device_->createRenderTarget(40, 30);
            if (!target)
                return {};
            device_->setTarget(target.get());
        }
        device_->clear(kBackground);
        if (c.clip) {
            const Rect clip(static_cast<float>(c.clip->x), static_cast<float>(c.clip->y),
                            static_cast<float>(c.clip->w), static_cast<float>(c.clip->h));
            device_->setClip(&clip);
        }
        const std::vector<Vertex> quad = corners(c);
        device_->drawTriangles(&texture, c.blend.device, quad, kQuad);
        const Image drawn = device_->readPixels();
        device_->setClip(nullptr);
        device_->setTarget(nullptr);
        device_->present();
        return drawn.pixels;
    }

    SDL_Surface* ours_ = nullptr;
    SDL_Surface* theirs_ = nullptr;
    std::unique_ptr<SdlRenderDevice> device_;
    SDL_Renderer* sdl_ = nullptr;
};

// Whatever the device stretches itself comes out as SDL would have drawn it, and what it
// leaves to SDL too: in the first frame that draws the quad, in the second (the stretch is kept)
// and in the frames after (the kept stretch is copied).
TEST_P(SdlRenderDeviceStretchTest, DrawsAQuadAsSdlDrawsIt) {
    const DrawCase& c = GetParam();
    const Image picture = noise();
    std::unique_ptr<DeviceTexture> texture = device_->createTexture(picture);
    ASSERT_NE(texture, nullptr);
    const std::vector<uint8_t> expected = drawnBySdl(c, picture);
    for (int frame = 1; frame <= 3; ++frame)
        EXPECT_EQ(drawnByTheDevice(c, *texture), expected) << "frame " << frame;
    const std::vector<Vertex> quad = corners(c);
    if (LinearStretch::kMatchesSdl) {
        const int width = c.intoTarget ? 40 : kTargetWidth;
        const int height = c.intoTarget ? 30 : kTargetHeight;
        const SDL_Rect viewport{0, 0, width, height};
        const bool stretched =
            ScaledRectCopy::of(std::span<const Vertex, 4>(quad.data(), 4), kPictureWidth,
                               kPictureHeight, viewport, width, height, c.clip ? &*c.clip : nullptr)
                .has_value();
        EXPECT_EQ(stretched, c.stretchedByTheDevice);
    }
}

INSTANTIATE_TEST_SUITE_P(Quads, SdlRenderDeviceStretchTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DrawCase>& param) {
                             return std::string(param.param.name);
                         });

// A still picture drawn frame after frame, its stretch kept: each frame comes out as SDL draws
// it, with that frame's tint and blend, and a new picture drawn where one that is gone was
// shows its own pixels, not the stretch kept of the old one.
TEST_F(SdlRenderDeviceStretchTest, AKeptStretchTakesEachFramesTintAndBlendAndNoOtherPicture) {
    struct Frame {
        const char* what;
        Color4B tint;
        Blend blend;
        bool newPicture;  // the picture drawn until now goes, and a new one is drawn
    };
    const Frame frames[] = {
        {"first", kWhite, kNormal, false},
        {"second", kWhite, kNormal, false},
        {"tinted", {200, 120, 60, 128}, kNormal, false},
        {"added", kWhite, kAdded, false},
        {"copied over", kWhite, kCopied, false},
        {"a new picture", kWhite, kNormal, true},
        {"the new picture again", kWhite, kNormal, false},
    };
    DrawCase c = kCases[0];
    unsigned seed = 11;
    Image picture = noise(seed);
    std::unique_ptr<DeviceTexture> texture = device_->createTexture(picture);
    ASSERT_NE(texture, nullptr);
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.what);
        if (frame.newPicture) {
            texture.reset();
            picture = noise(++seed);
            texture = device_->createTexture(picture);
            ASSERT_NE(texture, nullptr);
        }
        c.tint = c.oddCorner = frame.tint;
        c.blend = frame.blend;
        EXPECT_EQ(drawnByTheDevice(c, *texture), drawnBySdl(c, picture));
    }
}

}  // namespace
}  // namespace engine
