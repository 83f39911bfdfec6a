// The sprite ceiling on one core with the software renderer: 26 x 37 alpha
// sprites bouncing about a 960 x 640 frame, moved every frame, drawn by our
// engine (sprites in a scene, moved by a scheduled callback, update + draw)
// against a plain SDL loop of SDL_RenderCopyEx calls moving the same sprites.
// From the frame times at three counts, the count each draws in 16.7 ms.

#include <benchmark/benchmark.h>
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "bench/support/BenchReport.h"
#include "bench/support/Instructions.h"
#include "bench/support/Pictures.h"
#include "bench/support/RawCanvas.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/Stage.h"
#include "engine/testing/Harness.h"
#include "engine/View.h"

namespace {

// Measures how the frame time of two renderers grows with the number of moving sprites. Bouncers
// supplies the same motion to both benchmark functions, which each advance it once per timed
// iteration and draw the result. The main function registers them at the counts in kCounts, runs
// them through BenchReport, then reads the medians back by name to compare times and to fit each
// ceiling. kW and kH must match the picture alphaSprite makes, which has its own constants.
constexpr float kW = 26, kH = 37;
// The fit in countWithin divides by zero with fewer than two distinct counts, and main looks up
// the 10000 runs by name.
constexpr int kCounts[] = {1000, 5000, 10000};
constexpr double kFrameBudget = 1.0 / 60;

// Sprites falling and bouncing inside the frame, in pixels (y down), their
// top-left corners; the same numbers for both programs.
struct Bouncers {
    struct One {
        float x, y, vx, vy;
    };
    std::vector<One> all;

    explicit Bouncers(int count) {
        uint32_t seed = 12345;
        auto next = [&seed] {
            // Unsigned arithmetic wraps modulo 2^32. The top 24 bits divided by 2^24 give a value
            // from 0 up to but not including 1, which a float holds exactly.
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < count; ++i) {
            // Braces evaluate left to right, so the draws always go to x, y, vx, vy in that order.
            // Speeds start from -4 up to 4 pixels a step.
            all.push_back(
                {next() * (960 - kW), next() * (640 - kH), next() * 8 - 4, next() * 8 - 4});
        }
    }

    void step() {
        for (One& b : all) {
            b.vy += 0.5f;
            b.x += b.vx;
            b.y += b.vy;
            // Clamping as well as reversing keeps the next step from finding the sprite still
            // outside and turning it round again: x 933 with vx 3 reaches 936, past 934, and
            // becomes x 934 with vx -3.
            if (b.x < 0 || b.x > 960 - kW) {
                b.vx = -b.vx;
                b.x = b.x < 0 ? 0 : 960 - kW;
            }
            // The floor keeps 85% of the speed: y 600 with vy 9.5 speeds up to 10, reaches 610,
            // and ends at y 603 with vy -8.5.
            if (b.y > 640 - kH) {
                b.vy = -0.85f * b.vy;
                b.y = 640 - kH;
            } else if (b.y < 0) {
                b.vy = 0;
                b.y = 0;
            }
        }
    }
};

void engineSprites(benchmark::State& state) {
    engine::Log::setStderrEnabled(false);
    engine::Harness harness;
    auto* stage = engine::Stage::instance();
    stage->setView(engine::View::create("bench"));
    stage->view()->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::ShowAll);
    engine::Texture* texture = stage->textureCache().addImage(bench::alphaSprite(), "sprite");
    engine::Scene* scene = engine::Scene::create();
    Bouncers bouncers(static_cast<int>(state.range(0)));
    std::vector<engine::Sprite*> sprites;
    for (size_t i = 0; i < bouncers.all.size(); ++i) {
        engine::Sprite* s = engine::Sprite::createWithTexture(texture);
        scene->addChild(s);
        sprites.push_back(s);
    }
    // Positions of the sprites' middles in design units (y up).
    auto place = [&] {
        for (size_t i = 0; i < sprites.size(); ++i) {
            const Bouncers::One& b = bouncers.all[i];
            // A sprite resting on the floor at x 0, y 603 gets its middle at 13, 18.5, half its
            // height above the bottom edge.
            sprites[i]->setPosition(b.x + kW / 2, 640 - b.y - kH / 2);
        }
    };
    // The callback refers to bouncers and place, which are locals here, so frames may run only
    // while they live.
    scene->schedule(
        [&](float) {
            bouncers.step();
            place();
        },
        0, "bounce");
    stage->runWithScene(scene);
    // One frame outside the loop keeps first-frame work out of the timings.
    harness.runFrame();
    for (auto _ : state) {
        bench::CountedIteration counted;
        harness.runFrame();
    }
}

void rawRenderCopyEx(benchmark::State& state) {
    bench::RawCanvas canvas;
    SDL_Renderer* renderer = canvas.renderer();
    SDL_Texture* texture = canvas.texture(bench::alphaSprite());
    Bouncers bouncers(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        bench::CountedIteration counted;
        bouncers.step();
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Bouncers::One& b : bouncers.all) {
            const SDL_FRect where{b.x, b.y, kW, kH};
            SDL_RenderCopyExF(renderer, texture, nullptr, &where, 0, nullptr, SDL_FLIP_NONE);
        }
        // SDL may queue the copies until here, so presenting inside the iteration makes the
        // drawing itself count.
        SDL_RenderPresent(renderer);
    }
}

// Least-squares line through (count, seconds); the count at `budget` seconds.
double countWithin(const bench::BenchReport& report, const char* name, double budget) {
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    const double n = std::size(kCounts);
    for (int count : kCounts) {
        const double t = report.median(std::string(name) + "/" + std::to_string(count));
        // A median of 0 means that count did not run, for instance when filtered out, so there is
        // no line to fit.
        if (t <= 0)
            return 0;
        sx += count, sy += t, sxx += double(count) * count, sxy += count * t;
    }
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    const double intercept = (sy - slope * sx) / n;
    // Times of 3, 11 and 21 ms give a slope of 0.002 ms a sprite and an intercept of 1 ms, so
    // 16.67 ms allows about 7833. The answer can lie outside the measured counts, and is negative
    // when the intercept alone exceeds the budget.
    return slope > 0 ? (budget - intercept) / slope : 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (const char* name : {"engine_sprites", "raw_render_copy_ex"}) {
        auto* b =
            benchmark::RegisterBenchmark(name, name[0] == 'e' ? engineSprites : rawRenderCopyEx);
        // Each argument becomes part of the run's name, as in engine_sprites/1000, the key the
        // medians are stored under.
        for (int count : kCounts)
            b->Arg(count);
        bench::CountedIteration::countable(b->Unit(benchmark::kMillisecond));
    }
    bench::BenchReport report;
    report.runAll(&argc, argv);
    using bench::BenchReport;
    report.compareTimes(2, "10,000 26x37 alpha sprites, one frame", "engine_sprites/10000",
                        "raw_render_copy_ex/10000", "SDL_RenderCopyEx loop", "< 26 ms",
                        [](double ours, double) { return ours < 0.026; });
    const double ourCeiling = countWithin(report, "engine_sprites", kFrameBudget);
    const double rawCeiling = countWithin(report, "raw_render_copy_ex", kFrameBudget);
    // Drops the row when either fit gave no usable count, which also avoids dividing by zero. Here
    // a larger ratio is better, unlike in the row of times.
    if (ourCeiling > 0 && rawCeiling > 0) {
        BenchReport::result(
            2, "sprites drawn within 16.7 ms", BenchReport::number("%.0f", ourCeiling),
            BenchReport::number("%.0f SDL_RenderCopyEx loop", rawCeiling), ourCeiling / rawCeiling,
            ">= 1.0 (ceiling ratio)", ourCeiling >= rawCeiling);
    }
    benchmark::Shutdown();
    return 0;
}
