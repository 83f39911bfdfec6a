// Frame pacing in a window (run under Xvfb where there is no display): the times between
// frames over a play of the first level, with no touch, as the desktop runs it (SDL platform,
// its frame loop, the asked renderer), against a bare SDL program that presents the same
// picture the same way: the draw list of a cycle of the same play, recorded headless and
// issued straight to SDL on the same window, renderer and vsync request, its loop paced by
// the same contract (events polled, vsync where the renderer offers it, else a sleep until
// the frame's due time; no catching up after a late frame). Each side is this program started
// again with --child=game or --child=bare, which prints the time of each frame after a
// warm-up; the parent reports the standard deviation and the longest frame of both.
//
//   bench_jitter [--seconds S] [--renderer NAME]   (30 s and opengles2 by default)

#include <benchmark/benchmark.h>
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "AppDelegate.h"
#include "bench/support/BenchReport.h"
#include "bench/support/GameSession.h"
#include "bench/support/RawReplay.h"
#include "bench/support/RecordingWindow.h"
#include "engine/base/FloatText.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/scene/Scheduler.h"
#include "engine/Stage.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kWarmUpSeconds = 2;  // the level's load, first uploads and shader builds
constexpr int kCycleFrames = 60;      // the recorded cycle of the bare side: one countdown tick

struct Options {
    double seconds = 30;
    std::string renderer = "opengles2";
    std::string child;  // "game" or "bare" in a child; empty in the parent
};

// The times between frames after the warm-up; prints each in a child.
class FrameClock final {
public:
    explicit FrameClock(double seconds) : seconds_(seconds) {}

    // Notes a frame; false once the measured time is over.
    bool tick() {
        const Clock::time_point now = Clock::now();
        if (!started_) {
            started_ = true;
            start_ = now;
        } else if (seconds(now - start_) >= kWarmUpSeconds) {
            std::printf("FRAME\t%.6f\n", seconds(now - last_) * 1000);
        }
        last_ = now;
        return seconds(now - start_) < kWarmUpSeconds + seconds_;
    }

private:
    static double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

    double seconds_;
    bool started_ = false;
    Clock::time_point start_;
    Clock::time_point last_;
};

// The play of the first level (easy, picture list) past its opening pan, as a player sees it
// once the picture has settled; the countdown never runs out.
void keepPlaying() {
    GameManager* gm = GameManager::instance();
    if (gm->remainingTime < 30)
        gm->remainingTime = 240;
}

// Ours: the game as the desktop starts it, in a play, through the SDL platform's frame loop.
int runGame(const Options& options) {
    auto& files = engine::FileUtils::instance();
    files.setBaseFolder("/nonexistent/base");
    files.mapSearchPath(AppDelegate::kResourceSearchPath, bench::GameSession::resourceFolder());
    engine::SdlPlatform::Options window;
    window.renderer = options.renderer;
    engine::SdlPlatform platform(window);
    engine::Platform::setCurrent(&platform);
    AppDelegate app;
    FrameClock clock(options.seconds);
    bool panSkipped = false;
    return platform.run(app, [&] {
        bench::GameSession::selectLevel(0, 0, 0, 0);
        engine::Stage* stage = engine::Stage::instance();
        stage->replaceScene(GameScene::createScene());
        stage->scheduler().schedule(
            nullptr, "frame clock",
            [&, stage](float) {
                if (!panSkipped && bench::GameSession::playLayer()) {
                    bench::GameSession::skipIntroPan();
                    panSkipped = true;
                }
                keepPlaying();
                if (!clock.tick())
                    stage->end();
            },
            0, engine::Scheduler::kRepeatForever, 0, false);
        return true;
    });
}

// The draw list of one cycle of the same play, drawn headless.
std::shared_ptr<bench::Recording> recordPlayCycle() {
    auto recording = std::make_shared<bench::Recording>();
    auto window = bench::RecordingWindow::offscreen(recording, true);
    bench::RecordingDevice& device = window->recorder();
    bench::GameSession session(std::move(window));
    session.startPlay(0, 0, 0, 0);
    bench::GameSession::skipIntroPan();
    for (int frame = 0; frame < kCycleFrames; ++frame)
        session.harness().runFrame();
    device.startRecording();
    for (int frame = 0; frame < kCycleFrames; ++frame) {
        keepPlaying();
        session.harness().runFrame();
    }
    device.stopRecording();
    return recording;
}

// The floor: the recorded frames in the same window, renderer and loop, no engine between.
int runBare(const Options& options) {
    const std::shared_ptr<bench::Recording> cycle = recordPlayCycle();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        return 1;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    SDL_Window* window =
        SDL_CreateWindow(AppDelegate::kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960,
                         640, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    int index = -1;
    for (int i = 0; i < SDL_GetNumRenderDrivers() && index < 0; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && options.renderer == info.name)
            index = i;
    }
    SDL_Renderer* renderer = window && index >= 0
                                 ? SDL_CreateRenderer(window, index, SDL_RENDERER_PRESENTVSYNC)
                                 : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "no %s renderer: %s\n", options.renderer.c_str(), SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info;
    const bool vsync =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    {
        bench::RawReplay replay(*cycle, renderer);
        FrameClock clock(options.seconds);
        const auto interval =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
        Clock::time_point due = Clock::now();
        bool running = true;
        for (size_t frame = 0; running; ++frame) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT)
                    running = false;
            }
            if (!clock.tick())
                running = false;
            replay.play(frame % replay.frameCount());
            due += interval;
            const Clock::time_point done = Clock::now();
            if (due < done - interval) {
                due = done;
            } else if (due > done && (!vsync || due - done > interval / 2)) {
                std::this_thread::sleep_until(due);
            }
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    IMG_Quit();
    SDL_Quit();
    return 0;
}

std::string secondsText(double seconds) {
    return bench::BenchReport::number("%g", seconds);
}

struct FrameStats {
    size_t frames = 0;
    double meanMs = 0;
    double deviationMs = 0;
    double longestMs = 0;
};

// Runs this program again as `child` and gathers the frame times it prints.
bool measure(const Options& options, const std::string& child, FrameStats* out) {
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return false;
    self[length] = '\0';
    const std::string command = std::string("'") + self + "' --child=" + child +
                                " --seconds=" + secondsText(options.seconds) +
                                " --renderer=" + options.renderer;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return false;
    std::vector<double> times;
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) {
        if (std::strncmp(line, "FRAME\t", 6) == 0) {
            double ms = 0;
            const char* end = line + std::strcspn(line, "\n");
            if (engine::FloatText::parse(line + 6, end, ms).ec == std::errc())
                times.push_back(ms);
        }
    }
    if (pclose(pipe) != 0 || times.empty())
        return false;
    double sum = 0;
    for (double t : times)
        sum += t;
    out->frames = times.size();
    out->meanMs = sum / static_cast<double>(times.size());
    double squares = 0;
    for (double t : times)
        squares += (t - out->meanMs) * (t - out->meanMs);
    out->deviationMs = std::sqrt(squares / static_cast<double>(times.size()));
    out->longestMs = *std::max_element(times.begin(), times.end());
    return true;
}

// Reads a finite positive number of seconds; false for anything else.
bool parseSeconds(const char* text, double* seconds) {
    const char* end = text + std::strlen(text);
    const auto [rest, error] = engine::FloatText::parse(text, end, *seconds);
    return error == std::errc() && rest == end && std::isfinite(*seconds) && *seconds > 0;
}

bool parseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&](const char* name) -> const char* {
            const size_t n = std::strlen(name);
            return arg.compare(0, n, name) == 0 ? argv[i] + n : nullptr;
        };
        if (const char* v = value("--seconds=")) {
            if (!parseSeconds(v, &options->seconds))
                return false;
        } else if (const char* r = value("--renderer=")) {
            options->renderer = r;
        } else if (const char* c = value("--child=")) {
            options->child = c;
        } else if ((arg == "--seconds" || arg == "--renderer") && i + 1 < argc) {
            const std::string next = argv[++i];
            if (arg == "--renderer")
                options->renderer = next;
            else if (!parseSeconds(next.c_str(), &options->seconds))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);  // takes the runner's options; this program times itself
    Options options;
    if (!parseOptions(argc, argv, &options)) {
        std::fprintf(stderr, "usage: bench_jitter [--seconds S] [--renderer NAME]\n");
        return 2;
    }
    if (options.child == "game")
        return runGame(options);
    if (options.child == "bare")
        return runBare(options);
    FrameStats ours;
    FrameStats bare;
    if (!measure(options, "game", &ours) || !measure(options, "bare", &bare)) {
        std::fprintf(stderr, "bench_jitter: a side did not run (no display or no %s renderer?)\n",
                     options.renderer.c_str());
        return 1;
    }
    using bench::BenchReport;
    const std::string play = secondsText(options.seconds) + " s play in a window (" +
                             options.renderer + ", Xvfb: pacing, not display timing)";
    const auto figure = [](const FrameStats& s, double value) {
        return BenchReport::number("%.2f ms", value) +
               BenchReport::number(" (%.0f frames,", static_cast<double>(s.frames)) +
               BenchReport::number(" mean %.2f ms)", s.meanMs);
    };
    BenchReport::result(4, "frame-time standard deviation, " + play, figure(ours, ours.deviationMs),
                        figure(bare, bare.deviationMs) + " bare SDL",
                        ours.deviationMs / bare.deviationMs, "(reported)", true);
    BenchReport::result(4, "longest frame, " + play, figure(ours, ours.longestMs),
                        figure(bare, bare.longestMs) + " bare SDL", ours.longestMs / bare.longestMs,
                        "(reported)", true);
    benchmark::Shutdown();
    return 0;
}
