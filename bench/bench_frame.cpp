// Frames on the software renderer, our engine (update + draw) against raw SDL.
//
// The play-scene frame: the real play scene (level picture, 200 scaled and
// turned items, heads-up layer with its picture list, countdown and buttons,
// and a sparkle kept running) against a plain SDL program that replays the
// draw list the engine handed to its device in the same frames.
//
// The synthetic frame: a 960 x 640 background and 200 scaled, rotated,
// turning 128-px sprites against a raw SDL loop that draws the same quads.

#include <benchmark/benchmark.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchReport.h"
#include "bench/support/GameSession.h"
#include "bench/support/Instructions.h"
#include "bench/support/Pictures.h"
#include "bench/support/RawCanvas.h"
#include "bench/support/RawReplay.h"
#include "bench/support/RecordingWindow.h"

#include "engine/base/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/Stage.h"
#include "engine/testing/Harness.h"
#include "engine/View.h"

namespace {

constexpr int kItems = 200;
constexpr float kTurnPerFrame = 0.5f;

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
    engine::Texture* background =
        textures.addImage(bench::makeImage(960, 640, false), "background");
    engine::Texture* item = textures.addImage(bench::makeImage(128, 128, true), "item");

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
            for (engine::Sprite* s : sprites)
                s->setRotation(s->rotation() + kTurnPerFrame);
        },
        0, "turn");
    stage->runWithScene(scene);
    harness.runFrame();
    for (auto _ : state) {
        bench::CountedIteration counted;
        harness.runFrame();
    }
}

void rawSdlFrame(benchmark::State& state) {
    bench::RawCanvas canvas;
    SDL_Renderer* renderer = canvas.renderer();
    // Textures of pixels, blended, as the engine makes them of images.
    SDL_Texture* background = canvas.texture(bench::makeImage(960, 640, false));
    SDL_Texture* item = canvas.texture(bench::makeImage(128, 128, true));
    std::vector<Placement> items = placements();
    std::vector<SDL_Vertex> vertices(kItems * 4);
    std::vector<int> indices;
    for (int i = 0; i < kItems; ++i) {
        for (int k : {0, 1, 2, 1, 3, 2})
            indices.push_back(i * 4 + k);
    }
    const SDL_Vertex bg[4] = {{{0, 640}, {255, 255, 255, 255}, {0, 1}},
                              {{960, 640}, {255, 255, 255, 255}, {1, 1}},
                              {{0, 0}, {255, 255, 255, 255}, {0, 0}},
                              {{960, 0}, {255, 255, 255, 255}, {1, 0}}};
    const int bgIndices[6] = {0, 1, 2, 1, 3, 2};
    for (auto _ : state) {
        bench::CountedIteration counted;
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
}

// The play scene ---------------------------------------------------------------

constexpr size_t kPlayItems = 200;
// Frames of one cycle: the sparkle starts afresh at the start of each, and the
// countdown label changes once in it.
constexpr uint64_t kCycleFrames = 60;

// The play of the first level (easy, picture list) with 200 items and a sparkle.
engine::ParticleSystem* preparePlay(bench::GameSession& session) {
    session.startPlay(0, 0, 0, 0);
    bench::GameSession::skipIntroPan();
    bench::GameSession::fillWithItems(kPlayItems);
    return bench::GameSession::addSparkle(engine::Vec2(480, 260));
}

// One frame of the play; the sparkle restarts every cycle and the clock never runs out.
void playStep(bench::GameSession& session, engine::ParticleSystem* sparkle, uint64_t frame) {
    if (frame % kCycleFrames == 0) {
        sparkle->resetSystem();
        GameManager* gm = GameManager::instance();
        if (gm->remainingTime < 30)
            gm->remainingTime = 240;
    }
    session.harness().runFrame();
}

// The draw list of one cycle of play frames, with the pictures behind it.
std::shared_ptr<bench::Recording> recordPlayCycle() {
    auto recording = std::make_shared<bench::Recording>();
    auto window = bench::RecordingWindow::offscreen(recording, true);
    bench::RecordingDevice& device = window->recorder();
    bench::GameSession session(std::move(window));
    engine::ParticleSystem* sparkle = preparePlay(session);
    uint64_t frame = 0;
    for (; frame < kCycleFrames; ++frame)
        playStep(session, sparkle, frame);
    device.startRecording();
    for (; frame < 2 * kCycleFrames; ++frame)
        playStep(session, sparkle, frame);
    device.stopRecording();
    return recording;
}

void enginePlayFrame(benchmark::State& state) {
    bench::GameSession session;
    engine::ParticleSystem* sparkle = preparePlay(session);
    uint64_t frame = 0;
    for (auto _ : state) {
        bench::CountedIteration counted;
        playStep(session, sparkle, frame++);
    }
}

void rawReplayPlayFrame(benchmark::State& state) {
    static const std::shared_ptr<bench::Recording> kPlayCycle = recordPlayCycle();
    bench::RawReplay replay(*kPlayCycle);
    size_t frame = 0;
    for (auto _ : state) {
        bench::CountedIteration counted;
        replay.play(frame++ % replay.frameCount());
    }
}

}  // namespace

int main(int argc, char** argv) {
    bench::CountedIteration::countable(
        benchmark::RegisterBenchmark("engine_play_frame", enginePlayFrame))
        ->Unit(benchmark::kMillisecond);
    bench::CountedIteration::countable(
        benchmark::RegisterBenchmark("raw_sdl_replay_play_frame", rawReplayPlayFrame))
        ->Unit(benchmark::kMillisecond);
    bench::CountedIteration::countable(
        benchmark::RegisterBenchmark("engine_frame_200_sprites", engineFrame))
        ->Unit(benchmark::kMillisecond);
    bench::CountedIteration::countable(
        benchmark::RegisterBenchmark("raw_sdl_frame_200_sprites", rawSdlFrame))
        ->Unit(benchmark::kMillisecond);
    bench::BenchReport report;
    report.runAll(&argc, argv);
    const auto within = [](double ratio) {
        return [ratio](double ours, double floor) { return ours / floor <= ratio; };
    };
    report.compareTimes(1, "play-scene frame (200 items, HUD, sparkle), software renderer",
                        "engine_play_frame", "raw_sdl_replay_play_frame", "raw SDL replay",
                        "<= 1.10", within(1.10));
    report.compareTimes(1, "synthetic frame (background + 200 turning sprites)",
                        "engine_frame_200_sprites", "raw_sdl_frame_200_sprites", "raw SDL loop",
                        "<= 1.10", within(1.10));
    benchmark::Shutdown();
    return 0;
}
