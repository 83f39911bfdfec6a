#include "engine/platform/sdl/SdlRenderDevice.h"

#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/sdl/ScaledCopy.h"
#include "engine/render/Image.h"

namespace engine {
namespace {

constexpr int kTargetWidth = 200;
constexpr int kTargetHeight = 150;
constexpr Color4B kBackdrop{30, 60, 90, 255};

// A picture's pixel, as ARGB; opaque pictures have no alpha channel.
uint32_t pictureArgb(int x, int y, bool opaque) {
    const uint32_t alpha = opaque ? 255u : static_cast<uint32_t>((x * 13 + y * 7) & 255);
    return alpha << 24 | static_cast<uint32_t>((x * 7 + y * 3) & 255) << 16 |
           static_cast<uint32_t>((x * x + y) & 255) << 8 |
           static_cast<uint32_t>((y * y * 5 + x) & 255);
}

// One quad as the render queue lays it out: corners bottom-left, bottom-right, top-left,
// top-right in pixels (y down), showing `area` of a picture of `width` x `height`.
struct Quad {
    SDL_FRect rect;
    SDL_Rect area;
    Color4B tint{255, 255, 255, 255};
    bool mirrored = false;
};

void addQuad(const Quad& q, int width, int height, std::vector<Vertex>& vertices,
             std::vector<int>& indices) {
    float u0 = static_cast<float>(q.area.x) / width;
    float u1 = static_cast<float>(q.area.x + q.area.w) / width;
    const float v0 = static_cast<float>(q.area.y) / height;
    const float v1 = static_cast<float>(q.area.y + q.area.h) / height;
    if (q.mirrored)
        std::swap(u0, u1);
    const float x0 = q.rect.x, x1 = q.rect.x + q.rect.w;
    const float y0 = q.rect.y, y1 = q.rect.y + q.rect.h;
    const Color4B c = q.tint;
    const int base = static_cast<int>(vertices.size());
    vertices.push_back({x0, y1, c.r, c.g, c.b, c.a, u0, v1});
    vertices.push_back({x1, y1, c.r, c.g, c.b, c.a, u1, v1});
    vertices.push_back({x0, y0, c.r, c.g, c.b, c.a, u0, v0});
    vertices.push_back({x1, y0, c.r, c.g, c.b, c.a, u1, v0});
    for (int corner : {0, 1, 2, 1, 3, 2})
        indices.push_back(base + corner);
}

// The pixels of `renderer`'s current target.
std::vector<uint32_t> pixelsOf(SDL_Renderer* renderer) {
    std::vector<uint32_t> pixels(static_cast<size_t>(kTargetWidth) * kTargetHeight);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                         kTargetWidth * 4);
    return pixels;
}

// A picture as the device gets it: an opaque one as an RGB PNG file (decoded into a texture
// marked opaque), one with alpha as RGBA pixels.
std::unique_ptr<DeviceTexture> devicePicture(RenderDevice& device, int width, int height,
                                             bool opaque) {
    if (!opaque) {
        Image image;
        image.width = width;
        image.height = height;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint32_t p = pictureArgb(x, y, false);
                for (int shift : {16, 8, 0, 24})
                    image.pixels.push_back(static_cast<uint8_t>(p >> shift));
            }
        }
        return device.createTexture(image);
    }
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
    for (int y = 0; y < height; ++y) {
        auto* row = static_cast<uint8_t*>(rgb->pixels) + y * rgb->pitch;
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pictureArgb(x, y, true);
            row[3 * x] = static_cast<uint8_t>(p >> 16);
            row[3 * x + 1] = static_cast<uint8_t>(p >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(p);
        }
    }
    std::vector<uint8_t> png(static_cast<size_t>(width) * height * 4 + 1024);
    SDL_RWops* out = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
    EXPECT_EQ(IMG_SavePNG_RW(rgb, out, 0), 0) << IMG_GetError();
    png.resize(static_cast<size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    SDL_FreeSurface(rgb);
    std::string error;
    auto texture = device.decodeTexture(png, &error);
    EXPECT_NE(texture, nullptr) << error;
    return texture;
}

struct Case {
    const char* name;
    int width, height;
    bool opaque;
    BlendMode blend;
    std::vector<Quad> quads;  // one batch
    std::optional<SDL_Rect> clip;
    bool intoTarget = false;
    float growthPerFrame = 0;  // of the first quad's size
};

// The renderer's own drawing of the same batches: SDL's triangles from a picture in the
// software renderer's format, with the blend the device chooses.
class SdlReference {
public:
    explicit SdlReference(const Case& c) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kTargetWidth, kTargetHeight, 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, c.width, c.height);
        std::vector<uint32_t> pixels;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x)
                pixels.push_back(pictureArgb(x, y, c.opaque));
        }
        SDL_UpdateTexture(picture_, nullptr, pixels.data(), c.width * 4);
        SDL_SetTextureScaleMode(picture_, SDL_ScaleModeLinear);
        if (c.intoTarget) {
            target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_TARGET, kTargetWidth, kTargetHeight);
        }
    }
    ~SdlReference() {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }

    std::vector<uint32_t> draw(const Case& c, const std::vector<Vertex>& vertices,
                               const std::vector<int>& indices) {
        SDL_SetRenderTarget(renderer_, target_);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, kBackdrop.r, kBackdrop.g, kBackdrop.b, kBackdrop.a);
        SDL_RenderClear(renderer_);
        if (c.clip)
            SDL_RenderSetClipRect(renderer_, &*c.clip);
        bool fullOpacity = true;
        for (const Vertex& v : vertices)
            fullOpacity = fullOpacity && v.a == 255;
        SDL_BlendMode mode =
            c.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        if (c.opaque && c.blend == BlendMode::Normal && fullOpacity)
            mode = SDL_BLENDMODE_NONE;
        SDL_SetTextureBlendMode(picture_, mode);
        SDL_RenderGeometry(
            renderer_, picture_, reinterpret_cast<const SDL_Vertex*>(vertices.data()),
            static_cast<int>(vertices.size()), indices.data(), static_cast<int>(indices.size()));
        return pixelsOf(renderer_);
    }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* picture_ = nullptr;
    SDL_Texture* target_ = nullptr;
};

// Large pictures drawn scaled frame after frame come from scaled copies: each frame, the first
// (drawn by the renderer), the second (the copy made) and the third (the copy drawn) must be
// pixel for pixel what SDL draws from the picture itself.
TEST(SdlRenderDeviceTest, ScaledPicturesLookAsTheRendererDrawsThemFrameAfterFrame) {
    const Color4B half{200, 100, 50, 128};
    const std::vector<Case> cases = {
        {"an opaque background scaled down to the screen",
         300,
         200,
         true,
         BlendMode::Normal,
         {{{0, 0, 200, 150}, {0, 0, 300, 200}}}},
        {"a picture scaled up at fractions of a pixel, tinted half transparent",
         100,
         80,
         false,
         BlendMode::Normal,
         {{{10.6f, 5.3f, 151.5f, 120.7f}, {0, 0, 100, 80}, half}}},
        {"an opaque picture faded",
         300,
         200,
         true,
         BlendMode::Normal,
         {{{3.5f, 0.5f, 170, 130}, {0, 0, 300, 200}, {255, 255, 255, 200}}}},
        {"an added glow",
         100,
         80,
         false,
         BlendMode::Additive,
         {{{20, 10, 160, 128}, {0, 0, 100, 80}, {255, 255, 255, 77}}}},
        {"an atlas area between small unscaled quads of the same batch",
         120,
         90,
         false,
         BlendMode::Normal,
         {{{5, 5, 20, 20}, {0, 0, 20, 20}},
          {{30, 10, 150, 112}, {20, 0, 80, 60}},
          {{60, 40, 20, 20}, {0, 60, 20, 20}}}},
        {"a picture reaching past the target",
         300,
         200,
         true,
         BlendMode::Normal,
         {{{-40.5f, -20.2f, 200, 170}, {0, 0, 300, 200}}}},
        {"a picture inside the clip",
         100,
         80,
         false,
         BlendMode::Normal,
         {{{10, 10, 160, 120}, {0, 0, 100, 80}}},
         SDL_Rect{5, 5, 190, 140}},
        {"a picture the clip cuts",
         100,
         80,
         false,
         BlendMode::Normal,
         {{{10, 10, 180, 130}, {0, 0, 100, 80}}},
         SDL_Rect{50, 40, 100, 60}},
        {"a mirrored picture",
         100,
         80,
         false,
         BlendMode::Normal,
         {{{10, 10, 180, 130}, {0, 0, 100, 80}, {255, 255, 255, 255}, true}}},
        {"a picture drawn into a render target",
         300,
         200,
         true,
         BlendMode::Normal,
         {{{0, 0, 200, 150}, {0, 0, 300, 200}}},
         std::nullopt,
         true},
        {"a picture growing every frame",
         100,
         80,
         false,
         BlendMode::Normal,
         {{{10, 10, 150, 110}, {0, 0, 100, 80}}},
         std::nullopt,
         false,
         7.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kTargetWidth, kTargetHeight, 32,
                                                              SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        {
            SdlRenderDevice device(SDL_CreateSoftwareRenderer(surface));
            std::unique_ptr<DeviceTexture> picture =
                devicePicture(device, c.width, c.height, c.opaque);
            ASSERT_NE(picture, nullptr);
            std::unique_ptr<RenderTarget> target =
                c.intoTarget ? device.createRenderTarget(kTargetWidth, kTargetHeight) : nullptr;
            SdlReference reference(c);
            for (int frame = 0; frame < 3; ++frame) {
                SCOPED_TRACE("frame " + std::to_string(frame + 1));
                std::vector<Vertex> vertices;
                std::vector<int> indices;
                for (Quad q : c.quads) {
                    if (vertices.empty()) {
                        q.rect.w += c.growthPerFrame * frame;
                        q.rect.h += c.growthPerFrame * frame;
                    }
                    addQuad(q, c.width, c.height, vertices, indices);
                }
                device.setTarget(target.get());
                device.setClip(nullptr);
                device.clear(kBackdrop);
                if (c.clip) {
                    const Rect clip(
                        Vec2(static_cast<float>(c.clip->x), static_cast<float>(c.clip->y)),
                        Size(static_cast<float>(c.clip->w), static_cast<float>(c.clip->h)));
                    device.setClip(&clip);
                }
                device.drawTriangles(picture.get(), c.blend, vertices, indices);
                const std::vector<uint32_t> drawn = pixelsOf(device.renderer());
                const std::vector<uint32_t> expected = reference.draw(c, vertices, indices);
                size_t differing = 0;
                for (size_t i = 0; i < drawn.size(); ++i)
                    differing += drawn[i] != expected[i];
                EXPECT_EQ(differing, 0u);
            }
        }
        SDL_FreeSurface(surface);
    }
}

// A copy is made only for a size asked for twice in a row and then drawn while that size is
// asked for; sizes that come and go between make none, so a picture whose size keeps changing,
// or that is drawn at two sizes in turn, costs no copies.
TEST(SdlRenderDeviceTest, ScaledCopiesAreMadeForSizesThatRepeat) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kTargetWidth, kTargetHeight, 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* source =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 64, 48);
    struct Ask {
        int width;
        bool copied;
    };
    const std::vector<std::vector<Ask>> sequences = {
        {{128, false}, {128, true}, {128, true}},
        {{128, false}, {130, false}, {132, false}, {134, false}},
        {{128, false}, {128, true}, {90, false}, {128, true}, {90, false}, {128, true}},
        {{128, false}, {128, true}, {90, false}, {90, true}, {128, false}},
    };
    for (const auto& asks : sequences) {
        ScaledCopy copy;
        for (size_t i = 0; i < asks.size(); ++i) {
            SDL_Texture* got = copy.of(renderer, source, SDL_Rect{0, 0, 64, 48}, asks[i].width, 96);
            EXPECT_EQ(got != nullptr, asks[i].copied) << "ask " << i + 1;
            int width = 0;
            if (got)
                SDL_QueryTexture(got, nullptr, nullptr, &width, nullptr);
            EXPECT_EQ(width, got ? asks[i].width : 0) << "ask " << i + 1;
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace engine
