// One play-like frame on the software renderer: a 960 x 640 background and
// 200 scaled, rotated, turning 128-px item sprites. Our engine (update + draw)
// against a raw SDL loop that draws the same quads; prints the ratio.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/Stage.h"
#include "engine/View.h"
#include "engine/base/Log.h"
#include "engine/platform/sdl/SdlRenderDevice.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/testing/Harness.h"

namespace {

constexpr int kItems = 200;
constexpr float kTurnPerFrame = 0.5f;

engine::Image makeImage(int w, int h, bool disc) {
    engine::Image image;
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &image.pixels[(static_cast<size_t>(y) * w + x) * 4];
            const float dx = x - w / 2.0f, dy = y - h / 2.0f;
            p[0] = static_cast<uint8_t>(x * 255 / w);
            p[1] = static_cast<uint8_t>(y * 255 / h);
            p[2] = 160;
            p[3] = disc ? (dx * dx + dy * dy < (w / 2.0f) * (w / 2.0f) ? 255 : 0) : 255;
        }
    }
    return image;
}

struct Placement {
    float x, y, scale, rotation;
};

std::vector<Placement> placements() {
    std::vector<Placement> result;
    for (int i = 0; i < kItems; ++i) {
        result.push_back({static_cast<float>((i * 97) % 960), static_cast<float>((i * 53) % 640),
                          0.4f + (i % 7) * 0.1f, static_cast<float>((i * 37) % 360)});
    }
    return result;
}

void engineFrame(benchmark::State& state) {
    engine::Log::setStderrEnabled(false);
    engine::Harness harness;
    auto* stage = engine::Stage::instance();
    stage->setView(engine::View::create("bench"));
    stage->view()->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::ShowAll);
    auto& textures = stage->textureCache();
    engine::Texture* background = textures.addImage(makeImage(960, 640, false), "background");
    engine::Texture* item = textures.addImage(makeImage(128, 128, true), "item");

    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* bg = engine::Sprite::createWithTexture(background);
    bg->setPosition(480, 320);
    scene->addChild(bg);
    std::vector<engine::Sprite*> sprites;
    for (const Placement& p : placements()) {
        engine::Sprite* s = engine::Sprite::createWithTexture(item);
        s->setPosition(p.x, p.y);
        s->setScale(p.scale);
        s->setRotation(p.rotation);
        scene->addChild(s);
        sprites.push_back(s);
    }
    scene->schedule(
        [&sprites](float) {
            for (engine::Sprite* s : sprites) s->setRotation(s->rotation() + kTurnPerFrame);
        },
        0, "turn");
    stage->runWithScene(scene);
    harness.runFrame();
    for (auto _ : state) {
        harness.runFrame();
    }
}

void rawSdlFrame(benchmark::State& state) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    auto upload = [&](const engine::Image& image) {
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                           image.width, image.height);
        SDL_UpdateTexture(t, nullptr, image.pixels.data(), image.width * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        return t;
    };
    SDL_Texture* background = upload(makeImage(960, 640, false));
    SDL_Texture* item = upload(makeImage(128, 128, true));
    std::vector<Placement> items = placements();
    std::vector<SDL_Vertex> vertices(kItems * 4);
    std::vector<int> indices;
    for (int i = 0; i < kItems; ++i) {
        for (int k : {0, 1, 2, 1, 3, 2}) indices.push_back(i * 4 + k);
    }
    const SDL_Vertex bg[4] = {{{0, 640}, {255, 255, 255, 255}, {0, 1}},
                              {{960, 640}, {255, 255, 255, 255}, {1, 1}},
                              {{0, 0}, {255, 255, 255, 255}, {0, 0}},
                              {{960, 0}, {255, 255, 255, 255}, {1, 0}}};
    const int bgIndices[6] = {0, 1, 2, 1, 3, 2};
    for (auto _ : state) {
        for (int i = 0; i < kItems; ++i) {
            Placement& p = items[i];
            p.rotation += kTurnPerFrame;
            const float r = p.rotation * 3.14159265f / 180;
            const float c = std::cos(r) * p.scale, s = std::sin(r) * p.scale;
            const float corners[4][2] = {{-64, -64}, {64, -64}, {-64, 64}, {64, 64}};
            const float uv[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
            for (int k = 0; k < 4; ++k) {
                const float x = corners[k][0], y = corners[k][1];
                // Clockwise turn in y-up design units, then y flipped to pixels.
                const float wx = p.x + c * x + s * y;
                const float wy = p.y - s * x + c * y;
                vertices[i * 4 + k] = {{wx, 640 - wy}, {255, 255, 255, 255}, {uv[k][0], uv[k][1]}};
            }
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderGeometry(renderer, background, bg, 4, bgIndices, 6);
        SDL_RenderGeometry(renderer, item, vertices.data(), kItems * 4, indices.data(),
                           static_cast<int>(indices.size()));
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyTexture(background);
    SDL_DestroyTexture(item);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// Console output plus the per-iteration times, for the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                samples[run.run_name.function_name].push_back(run.real_accumulated_time /
                                                              static_cast<double>(run.iterations));
            }
        }
    }
    // The median over repetitions (--benchmark_repetitions), 0 when not run.
    double median(const std::string& name) {
        auto& v = samples[name];
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    std::map<std::string, std::vector<double>> samples;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("engine_frame_200_sprites", engineFrame)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("raw_sdl_frame_200_sprites", rawSdlFrame)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.median("engine_frame_200_sprites");
    const double raw = reporter.median("raw_sdl_frame_200_sprites");
    if (ours > 0 && raw > 0) {
        std::printf("frame ratio engine / raw SDL: %.3f (goal <= 1.10)\n", ours / raw);
    }
    benchmark::Shutdown();
    return 0;
}
