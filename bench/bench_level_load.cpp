// Level load on a freshly booted game each time, from the mode screen's
// picture button: its activation (what the menu does when the tap ends there),
// which builds the play scene, and then the first drawn frame of the
// tile-fade into the play. Against the bare work underneath: the same
// pictures decoded with SDL2_image and made into textures of the format the
// engine makes (on the same software renderer), and the same property lists
// read and parsed with pugixml. Also the longest single frame until the fade is over.
// All in processor time.

#include <benchmark/benchmark.h>
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "bench/support/BenchReport.h"
#include "bench/support/GameSession.h"
#include "bench/support/Instructions.h"
#include "bench/support/RawCanvas.h"
#include "bench/support/RecordingWindow.h"
#include "engine/ui/MenuItem.h"
#include "ModeSelection.h"

namespace {

// The processor time of this process: what the load costs, which other work on a busy machine
// does not inflate (the floor is measured in processor time too).
struct Clock {
    // Named as the standard clocks name it.
    using time_point = std::chrono::duration<double>;  // NOLINT(readability-identifier-naming)
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return time_point(static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9);
    }
};

// The first menu item under `node`, depth first (the mode screen's picture button).
engine::MenuItem* firstMenuItem(engine::Node* node) {
    if (auto* item = dynamic_cast<engine::MenuItem*>(node))
        return item;
    for (engine::Node* child : node->children()) {
        if (engine::MenuItem* found = firstMenuItem(child))
            return found;
    }
    return nullptr;
}

// The mode screen of the first level, on the stage; its picture button.
engine::MenuItem* openModeScreen(bench::GameSession& session) {
    bench::GameSession::selectLevel(0, 0, 0, 0);
    engine::Stage::instance()->replaceScene(ModeSelection::createScene());
    session.harness().advance(0.1);
    return firstMenuItem(engine::Stage::instance()->runningScene());
}

double seconds(Clock::time_point from, Clock::time_point to) {
    return (to - from).count();
}

struct LoadTimes {
    double built = 0;         // seconds of the button's activation: the play scene built
    double firstFrame = 0;    // and then the first frame of the fade into it
    double longestFrame = 0;  // the longest frame from then until the fade is over
};

// Activates the picture button and runs until the play is on the stage alone.
LoadTimes chooseAndLoad(bench::GameSession& session, engine::MenuItem* button) {
    LoadTimes times;
    const auto start = Clock::now();
    Clock::time_point built, drawn;
    {
        bench::CountedIteration counted;
        button->activate();
        built = Clock::now();
        session.harness().runFrame();
        drawn = Clock::now();
    }
    times.built = seconds(start, built);
    times.firstFrame = seconds(built, drawn);
    times.longestFrame = seconds(start, drawn);
    while (engine::Stage::instance()->runningScene()->isTransition()) {
        const auto before = Clock::now();
        session.harness().runFrame();
        times.longestFrame = std::max(times.longestFrame, seconds(before, Clock::now()));
    }
    return times;
}

double longestFrame = 0;
std::vector<double> firstFrames;

void engineLevelLoad(benchmark::State& state) {
    for (auto _ : state) {
        bench::GameSession session;
        engine::MenuItem* button = openModeScreen(session);
        const LoadTimes times = chooseAndLoad(session, button);
        state.SetIterationTime(times.built);
        firstFrames.push_back(times.built + times.firstFrame);
        longestFrame = std::max(longestFrame, times.longestFrame);
    }
}

// What the load decodes and reads, found by loading once on a recording device.
struct Floor {
    std::vector<std::vector<uint8_t>> pictures;  // encoded, as read from the files
    std::vector<std::string> plists;             // paths
};
Floor floorWork;

Floor recordLoad() {
    Floor found;
    auto recording = std::make_shared<bench::Recording>();
    {
        bench::GameSession session(bench::RecordingWindow::offscreen(recording, true));
        engine::MenuItem* button = openModeScreen(session);
        const size_t before = recording->sources.size();
        button->activate();
        session.harness().runFrame();
        for (size_t i = before; i < recording->sources.size(); ++i) {
            if (recording->sources[i].kind == bench::Recording::Source::Kind::Encoded) {
                found.pictures.push_back(std::move(recording->sources[i].bytes));
            }
        }
        const Level& level = GameManager::instance()->selectedLevel;
        auto& files = engine::FileUtils::instance();
        for (const std::string& name :
             {level.originalItemsFile, level.findItemsFile, level.coordinatesFile}) {
            found.plists.push_back(files.fullPathForFilename(name));
        }
    }
    return found;
}

void bareDecodeAndParse(benchmark::State& state) {
    bench::RawCanvas canvas;
    std::vector<SDL_Texture*> textures;
    for (auto _ : state) {
        auto counted = std::make_optional<bench::CountedIteration>();
        for (const auto& bytes : floorWork.pictures) {
            SDL_Surface* picture =
                IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
            textures.push_back(picture ? canvas.texture(picture) : nullptr);
            SDL_FreeSurface(picture);
        }
        for (const std::string& path : floorWork.plists) {
            std::ifstream in(path, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            pugi::xml_document document;
            benchmark::DoNotOptimize(document.load_buffer(text.data(), text.size()));
        }
        counted.reset();
        // The engine keeps its textures until the next play: freeing them is not part of a load.
        state.PauseTiming();
        for (SDL_Texture* texture : textures)
            SDL_DestroyTexture(texture);
        textures.clear();
        state.ResumeTiming();
    }
}

}  // namespace

int main(int argc, char** argv) {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    floorWork = recordLoad();
    bench::CountedIteration::countable(
        benchmark::RegisterBenchmark("engine_mode_choice_to_play_built", engineLevelLoad)
            ->UseManualTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond));
    bench::CountedIteration::countable(
        benchmark::RegisterBenchmark("bare_decode_and_parse", bareDecodeAndParse)
            ->Unit(benchmark::kMillisecond));
    bench::BenchReport report;
    report.runAll(&argc, argv);
    using bench::BenchReport;
    const double ours = report.median("engine_mode_choice_to_play_built");
    const double floor = report.median("bare_decode_and_parse");
    if (ours > 0 && floor > 0) {
        const std::string bare =
            BenchReport::time(floor) +
            BenchReport::number(" decoding %.0f pictures into textures",
                                floorWork.pictures.size()) +
            BenchReport::number(" + parsing %.0f plists", floorWork.plists.size());
        BenchReport::result(5, "level load: mode choice to play scene built",
                            BenchReport::time(ours), bare, ours / floor, "<= 1.15",
                            ours / floor <= 1.15);
        std::sort(firstFrames.begin(), firstFrames.end());
        const double first = firstFrames[firstFrames.size() / 2];
        BenchReport::result(5, "level load: mode choice to first drawn frame of the fade",
                            BenchReport::time(first), bare, first / floor, "<= 1.15",
                            first / floor <= 1.15);
        BenchReport::result(5, "longest frame of the fade into the play",
                            BenchReport::time(longestFrame), "100 ms budget", longestFrame / 0.1,
                            "< 100 ms", longestFrame < 0.1);
    }
    benchmark::Shutdown();
    return 0;
}
