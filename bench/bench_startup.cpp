// Start-up to the first drawn frame, in a window (run under Xvfb where there
// is no display): a new process that starts the game as the desktop does
// (file search path, SDL platform, launch handler) and runs its first frame,
// which draws the splash, against a new process of a bare SDL program that
// opens the same window with the same renderer and draws the splash picture
// once. Both are this program started again with --child=game or
// --child=bare; each tells the parent through a pipe when its first frame
// has been presented, and the parent times from before it starts the child.

#include <benchmark/benchmark.h>
#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "AppDelegate.h"
#include "bench/support/BenchReport.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/Stage.h"

namespace {

const char* const kSelf = "/proc/self/exe";  // this program, started again

const std::string kResources = std::string(GLIMMER_SOURCE_DIR) + "/Resources";

// The game's start, as desktop/main.cpp does it, up to its first frame.
bool startGame() {
    auto& files = engine::FileUtils::instance();
    files.setBaseFolder("/nonexistent/base");
    files.mapSearchPath(AppDelegate::kResourceSearchPath, kResources);
    static engine::SdlPlatform platform(engine::SdlPlatform::Options{});
    engine::Platform::setCurrent(&platform);
    static AppDelegate app;
    app.applicationDidFinishLaunching();
    engine::Stage* stage = engine::Stage::instance();
    if (!stage->view())
        return false;
    stage->runFrame(static_cast<float>(stage->animationInterval()));
    return true;
}

// The same window and renderer as the game's, and the splash picture drawn once.
bool startBare() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        return false;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    SDL_Window* window =
        SDL_CreateWindow(AppDelegate::kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960,
                         640, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window)
        return false;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer)
        return false;
    SDL_Texture* splash = IMG_LoadTexture(renderer, (kResources + "/SplashScreen.jpg").c_str());
    if (!splash)
        return false;
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, splash, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    return true;
}

// Runs as a child: starts, presents one frame, reports 'y' (or 'n') on fd, and ends at once.
int child(const std::string& kind, int fd) {
    const bool ok = kind == "game" ? startGame() : startBare();
    const char answer = ok ? 'y' : 'n';
    if (write(fd, &answer, 1) != 1)
        _exit(3);
    _exit(ok ? 0 : 1);
}

// Seconds from starting the child to its first presented frame; < 0 when it could not start.
double timeChild(const char* kind) {
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string childArg = std::string("--child=") + kind;
        const std::string fdArg = "--fd=" + std::to_string(fds[1]);
        execl(kSelf, kSelf, childArg.c_str(), fdArg.c_str(), nullptr);
        _exit(127);
    }
    close(fds[1]);
    char answer = 0;
    const bool heard = read(fds[0], &answer, 1) == 1;
    const auto end = std::chrono::steady_clock::now();
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!heard || answer != 'y')
        return -1;
    return std::chrono::duration<double>(end - start).count();
}

void startup(benchmark::State& state, const char* kind) {
    for (auto _ : state) {
        const double seconds = timeChild(kind);
        if (seconds < 0) {
            state.SkipWithError("no window could be opened (is there a display? try Xvfb)");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strncmp(argv[i], "--child=", 8) == 0 &&
            std::strncmp(argv[i + 1], "--fd=", 5) == 0) {
            return child(argv[i] + 8, std::atoi(argv[i + 1] + 5));
        }
    }
    benchmark::RegisterBenchmark("game_start_to_first_splash_frame", startup, "game")
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("bare_sdl_start_to_first_frame", startup, "bare")
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    bench::BenchReport report;
    report.runAll(&argc, argv);
    report.compareTimes(7, "start-up to the first drawn splash frame (window)",
                        "game_start_to_first_splash_frame", "bare_sdl_start_to_first_frame",
                        "bare SDL program", "<= 1.5 and < 400 ms",
                        [](double ours, double bare) { return ours / bare <= 1.5 && ours < 0.4; });
    benchmark::Shutdown();
    return 0;
}
