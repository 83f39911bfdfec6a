// Memory.
//
// Texture bytes held during a play reached by taps from the launch (splash,
// main menu, level selection, difficulty, mode), as the device holds them,
// against the sum of width x height x 4 of the pictures that play needs: the
// textures of every node of the play scene (shown or not) and every texture
// drawn in two seconds of it. Once for each art set: a window at the design
// size (the 1x set), at twice it (the 2x set) and a 2.5x tablet's (2x set).
//
// Resident memory after 100 plays against after 1: each play starts from the
// level end's "next" (the next level, through every category), runs, and
// ends by its clock running out, as in the game; drawn into a small
// offscreen picture, so that the run is quick, the pictures loaded as ever.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "bench/support/BenchReport.h"
#include "bench/support/GameSession.h"
#include "bench/support/RecordingWindow.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/View.h"
#include "LevelEndScene.h"

namespace {

// A window a play is measured in.
struct PlayWindow {
    int width, height;
    double heldBytes = 0, neededBytes = 0;
    int artScale = 0;
};
PlayWindow playWindows[] = {{960, 640}, {1920, 1280}, {2400, 1600}};
double residentAfterOne = 0, residentAfterAll = 0;
double heapAfterOne = 0, heapAfterAll = 0;
double texturesAfterOne = 0, texturesAfterAll = 0;
constexpr int kPlays = 100;

// The textures of `node` and all below it.
void texturesUnder(engine::Node* node, std::set<int>& out) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
        if (sprite->texture())
            out.insert(bench::RecordingDevice::numberOf(sprite->texture()->deviceTexture()));
    }
    if (auto* particles = dynamic_cast<engine::ParticleSystem*>(node)) {
        if (particles->texture()) {
            out.insert(bench::RecordingDevice::numberOf(particles->texture()->deviceTexture()));
        }
    }
    for (engine::Node* child : node->children())
        texturesUnder(child, out);
}

void playTextures(benchmark::State& state, PlayWindow* play) {
    for (auto _ : state) {
        auto recording = std::make_shared<bench::Recording>();
        auto window = std::make_unique<bench::RecordingWindow>(
            engine::HeadlessWindow::open("bench", play->width, play->height), recording, false);
        bench::RecordingDevice& device = window->recorder();
        engine::Harness::Options options;
        options.width = play->width;
        options.height = play->height;
        bench::GameSession session(std::move(window), options);
        engine::Harness& h = session.harness();
        // The taps of a player from the launch to a picture play of the first level.
        h.advance(1.7);                 // splash, then the main menu
        h.tap(engine::Vec2(480, 268));  // play
        h.advance(1.2);
        h.tap(engine::Vec2(198, 430));  // the first level
        h.advance(0.8);
        h.tap(engine::Vec2(323, 299));  // easy
        h.advance(1.2);
        h.tap(engine::Vec2(323, 299));  // picture list
        h.advance(1.5);
        if (!bench::GameSession::playLayer()) {
            state.SkipWithError("the taps did not reach a play");
            return;
        }
        device.startRecording();
        h.advance(2.0);
        device.stopRecording();
        std::set<int> needed = recording->drawnTextures();
        texturesUnder(engine::Stage::instance()->runningScene(), needed);
        // The two full-window targets kept for the next transition.
        for (int number : device.liveTextures()) {
            if (recording->sources[number].kind == bench::Recording::Source::Kind::Target)
                needed.insert(number);
        }
        play->neededBytes = 0;
        for (int number : needed) {
            const bench::Recording::Source& s = recording->sources[number];
            play->neededBytes += 4.0 * s.width * s.height;
        }
        play->heldBytes = static_cast<double>(device.liveTextureBytes());
        play->artScale = engine::Stage::instance()->textureCache().artScale();
    }
    state.counters["held_MB"] = play->heldBytes / 1e6;
    state.counters["needed_MB"] = play->neededBytes / 1e6;
}

double residentBytes() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// The level end layer of the running scene, or null.
LevelEndScene* levelEnd() {
    engine::Scene* scene = engine::Stage::instance()->runningScene();
    if (!scene || scene->isTransition())
        return nullptr;
    for (engine::Node* child : scene->children()) {
        if (auto* layer = dynamic_cast<LevelEndScene*>(child))
            return layer;
    }
    return nullptr;
}

void hundredPlays(benchmark::State& state) {
    for (auto _ : state) {
        auto recording = std::make_shared<bench::Recording>();
        engine::Harness::Options small;
        small.width = 96;
        small.height = 64;
        auto window = std::make_unique<bench::RecordingWindow>(
            engine::HeadlessWindow::open("bench", small.width, small.height), recording, false);
        bench::RecordingDevice& device = window->recorder();
        bench::GameSession session(std::move(window), small);
        engine::Harness& h = session.harness();
        // The harness's record of what happened is no part of the game's memory.
        h.events().deactivate();
        h.advance(1.7);
        session.startPlay(0, 0, 0, 0);
        for (int play = 1; play <= kPlays; ++play) {
            h.advance(1.2);  // the play on the stage alone
            if (!bench::GameSession::playLayer()) {
                state.SkipWithError("a play did not start");
                return;
            }
            if (play == 1 || play == kPlays) {
                (play == 1 ? residentAfterOne : residentAfterAll) = residentBytes();
                const struct mallinfo2 heap = mallinfo2();
                (play == 1 ? heapAfterOne : heapAfterAll) =
                    static_cast<double>(heap.uordblks + heap.hblkhd);
                (play == 1 ? texturesAfterOne : texturesAfterAll) =
                    static_cast<double>(device.liveTextureBytes());
            }
            if (play == kPlays)
                break;
            GameManager::instance()->remainingTime = -1;  // the clock runs out
            bench::GameSession::playLayer()->checkLevelEnd(1);
            h.advance(1.2);
            LevelEndScene* end = levelEnd();
            if (!end) {
                state.SkipWithError("a play did not end");
                return;
            }
            end->next(nullptr);
        }
    }
    state.counters["rss_after_1_MB"] = residentAfterOne / 1e6;
    state.counters["rss_after_100_MB"] = residentAfterAll / 1e6;
    state.counters["heap_after_1_MB"] = heapAfterOne / 1e6;
    state.counters["heap_after_100_MB"] = heapAfterAll / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    for (PlayWindow& play : playWindows) {
        benchmark::RegisterBenchmark(
            ("play_texture_bytes/" + std::to_string(play.width) + "x" + std::to_string(play.height))
                .c_str(),
            playTextures, &play)
            ->Iterations(1);
    }
    benchmark::RegisterBenchmark("resident_after_100_plays", hundredPlays)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    bench::BenchReport report;
    report.runAll(&argc, argv);
    using bench::BenchReport;
    for (const PlayWindow& play : playWindows) {
        if (play.neededBytes <= 0)
            continue;
        const double ratio = play.heldBytes / play.neededBytes;
        BenchReport::result(
            8,
            "texture bytes held during a play (" + std::to_string(play.artScale) + "x set, " +
                std::to_string(play.width) + " x " + std::to_string(play.height) + " window)",
            BenchReport::number("%.1f MB", play.heldBytes / 1e6),
            BenchReport::number("%.1f MB the play's pictures + the 2 kept targets (w x h x 4)",
                                play.neededBytes / 1e6),
            ratio, "<= 1.1", ratio <= 1.1);
    }
    if (residentAfterOne > 0) {
        const double ratio = residentAfterAll / residentAfterOne;
        BenchReport::result(8, "resident memory after 100 plays",
                            BenchReport::number("%.1f MB", residentAfterAll / 1e6),
                            BenchReport::number("%.1f MB after 1 play", residentAfterOne / 1e6),
                            ratio, "flat (<= 1.05)", ratio <= 1.05);
        BenchReport::result(8, "texture bytes held after 100 plays",
                            BenchReport::number("%.1f MB", texturesAfterAll / 1e6),
                            BenchReport::number("%.1f MB after 1 play", texturesAfterOne / 1e6),
                            texturesAfterAll / texturesAfterOne, "flat (<= 1.05)",
                            texturesAfterAll / texturesAfterOne <= 1.05);
    }
    benchmark::Shutdown();
    return 0;
}
