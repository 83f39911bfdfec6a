// The desktop game. Stands in for the host's native start-up hook: it sets
// up the file utilities, creates the launch handler and runs the game in a
// window, or headless under a script.

#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "AppendFile.h"
#include "Autoplay.h"
#include "CategorySelectionScene.h"
#include "DesktopAnalytics.h"
#include "DesktopHost.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/Stage.h"
#include "engine/testing/Harness.h"
#include "engine/testing/Script.h"
#include "engine/testing/ScriptRunner.h"
#include "engine/View.h"
#include "GameManager.h"
#include "GameMonkey.h"
#include "GameScriptCommands.h"
#include "LevelEditor.h"
#include "NumberOption.h"
#include "ResourceFolder.h"
#include "StartOptions.h"
#include "UserFolders.h"
#include "WindowIcon.h"
#include "WindowSize.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    bool headless = false;
    std::string script;
    std::string out = ".";
    double epoch = engine::HeadlessPlatform::kDefaultEpoch;
    std::string resources;
    std::string dataDir;
    std::vector<std::string> hostLacks;
    std::vector<int> play;
    std::vector<int> editor;  // CATEGORY LEVEL, or empty
    bool categories = false;
    bool autoplay = false;
    bool fullscreen = false;
    std::string renderer;  // empty: SDL's choice in a window, software headless
    WindowSize window;
    WindowSize frame;  // headless
    StartOptions start;
    std::optional<uint64_t> monkey;  // --monkey SEED
    long events = 10000;             // --events N of a monkey run
};

// The seed of a headless autoplay, so that a run repeats.
constexpr unsigned kHeadlessAutoplaySeed = 1;

// The ranges of the command line's numbers.
constexpr double kLatestEpoch = 4.0e9;
constexpr uint64_t kMostMonkeyEvents = 1000000000;

// A CLI11 check: empty when read(text, &error) reads the text, else the error it gave.
template <class Read>
CLI::Validator readableBy(Read read) {
    return CLI::Validator(
        [read](const std::string& text) {
            std::string error;
            return read(text, &error) ? std::string() : error;
        },
        "");
}

// An option WIDTHxHEIGHT read into `size`.
CLI::Option* sizeOption(CLI::App& cli, const std::string& name, WindowSize& size,
                        const std::string& help) {
    return cli
        .add_option_function<std::string>(
            name,
            [&size](const std::string& text) {
                std::string error;
                size = *WindowSize::parse(text, &error);
            },
            help)
        ->type_name("WxH")
        ->check(readableBy(&WindowSize::parse));
}

// --editor: the level editor on level `level` of category `category`, numbered
// from 0 as the game manager keeps them, in place of the splash.
bool openEditor(int category, int level, std::string* error) {
    GameManager* gm = GameManager::instance();
    gm->LoadCategoryListFromFile();
    const int categories = static_cast<int>(gm->categories.size());
    const int levels = category >= 0 && category < categories
                           ? static_cast<int>(gm->categories[category].levels.size())
                           : 0;
    if (level < 0 || level >= levels) {
        *error = "--editor " + std::to_string(category) + " " + std::to_string(level) +
                 ": the catalogue has no such level (" + std::to_string(categories) +
                 " categories; category " + std::to_string(category) + " has " +
                 std::to_string(levels) + " levels)";
        return false;
    }
    gm->SetSelectedCategory(category);
    gm->SetSelectedLevelIndex(level);
    engine::Stage::instance()->replaceScene(LevelEditor::createScene());
    return true;
}

// --categories: the category screen, once the catalogue is loaded, in place of the splash.
bool openCategories(std::string* error) {
    GameManager* gm = GameManager::instance();
    gm->LoadCategoryListFromFile();
    if (gm->categories.empty()) {
        *error = "--categories: LevelListFile.plist gave no category (the log says why)";
        return false;
    }
    engine::Stage::instance()->replaceScene(CategorySelectionScene::createScene());
    return true;
}

// Applies the start options after launch; reports a refusal on stderr.
bool startWhereAsked(const Options& options) {
    std::string error;
    if (applyStartOptions(options.start, &error) &&
        (options.editor.empty() || openEditor(options.editor[0], options.editor[1], &error)) &&
        (!options.categories || openCategories(&error))) {
        return true;
    }
    std::fprintf(stderr, "glimmerfind: %s\n", error.c_str());
    return false;
}

// The folder of the running executable; relative search entries start there.
std::string executableFolder(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        self = fs::absolute(argv0, ec);
    return self.parent_path().string();
}

// Appends every log line to glimmerfind.log in the state folder; says once on stderr when the
// file cannot be opened or written.
void openLogFile(const std::string& folder) {
    if (folder.empty())
        return;
    auto file = std::make_shared<AppendFile>(
        folder + "/glimmerfind.log", "the log goes to stderr only",
        [](const std::string& sentence) {
            std::fprintf(stderr, "glimmerfind: cannot write the log %s\n", sentence.c_str());
        });
    if (!file->isOpen())
        return;
    engine::Log::addSink([file](std::string_view line) { file->append(std::string(line) + "\n"); });
}

// Opens the view the game's launch then draws in, on the current platform; a renderer that
// cannot be made here stops the run before the game starts, with a message on stderr.
bool openView(const std::string& renderer) {
    if (auto view = engine::View::create(AppDelegate::kTitle)) {
        engine::Stage::instance()->setView(std::move(view));
        return true;
    }
    std::fprintf(stderr,
                 "glimmerfind: cannot draw with the %s renderer (the line above says why)\n",
                 renderer.empty() ? "default" : renderer.c_str());
    return false;
}

int runHeadless(const Options& options, AppDelegate& app) {
    std::string problem;
    const std::optional<std::string> text = engine::FileUtils::readFileAtPath(
        options.script, engine::FileUtils::kMaxFileBytes, &problem);
    if (!text) {
        std::fprintf(stderr, "glimmerfind: cannot read the script %s: %s\n", options.script.c_str(),
                     problem.c_str());
        return 2;
    }
    const engine::Script script = engine::Script::parse(*text, options.script);

    std::error_code ec;
    fs::create_directories(options.out, ec);
    engine::Harness::Options harnessOptions;
    harnessOptions.epoch = options.epoch;
    harnessOptions.logDrivers = true;
    harnessOptions.width = options.frame.width;
    harnessOptions.height = options.frame.height;
    if (!options.renderer.empty())
        harnessOptions.renderer = options.renderer;
    engine::Harness harness(harnessOptions);
    const std::string eventsPath = options.out + "/events.jsonl";
    if (!harness.events().openFile(eventsPath, &problem)) {
        std::fprintf(stderr, "glimmerfind: cannot write %s: %s\n", eventsPath.c_str(),
                     problem.c_str());
        return 2;
    }
    engine::ScriptRunner runner(harness, options.out);
    addGameScriptCommands(runner, harness);
    std::string error;
    if (!openView(harnessOptions.renderer))
        return 2;
    harness.boot(app);
    if (!startWhereAsked(options))
        return 2;
    // Made after the harness, so that it stops (and logs its summary) while
    // the harness still records.
    std::optional<Autoplay> autoplay;
    if (options.autoplay)
        autoplay.emplace(kHeadlessAutoplaySeed).start();
    if (!runner.run(script, &error)) {
        std::fprintf(stderr, "glimmerfind: %s\n", error.c_str());
        return 2;
    }
    return 0;
}

// Points the resource search path at the folder ResourceFolder chooses; false, with a message
// on stderr, when that folder is not the game's.
bool findResources(const Options& options, const char* argv0) {
    auto& files = engine::FileUtils::instance();
    files.setBaseFolder(executableFolder(argv0));
    std::string error;
    const std::optional<std::string> folder =
        ResourceFolder::choose({options.resources, files.baseFolder(), GLIMMER_BUILD_FOLDER,
                                GLIMMER_BUILD_RESOURCES, GLIMMER_INSTALLED_RESOURCES},
                               &error);
    if (!folder) {
        std::fprintf(stderr, "glimmerfind: %s\n", error.c_str());
        return false;
    }
    files.mapSearchPath(AppDelegate::kResourceSearchPath, *folder);
    return true;
}

// Whether SDL has a display to show a window on; when not, says so on stderr. Its offscreen
// and dummy drivers show nothing: a window there would play unseen until killed.
bool hasDisplay(const engine::SdlPlatform& platform) {
    const std::string driver = platform.videoDriver();
    if (!driver.empty() && driver != "offscreen" && driver != "dummy")
        return true;
    std::fprintf(stderr,
                 "glimmerfind: no display to show the window on (%s; DISPLAY or WAYLAND_DISPLAY "
                 "must name one); --headless --script FILE plays without a display\n",
                 driver.empty() ? "SDL started no video driver"
                                : ("SDL's only video driver here is " + driver).c_str());
    return false;
}

// Opens the game in a window of the asked size and runs it until it ends.
int runInWindow(const Options& options, AppDelegate& app) {
    engine::SdlPlatform::Options window;
    window.windowWidth = options.window.width;
    window.windowHeight = options.window.height;
    window.fullscreen = options.fullscreen;
    window.renderer = options.renderer;
    window.windowClass = GLIMMER_APP_ID;
    window.windowIcon = WindowIcon::png();
    engine::SdlPlatform platform(window);
    if (!hasDisplay(platform))
        return 2;
    engine::Platform::setCurrent(&platform);
    if (!openView(options.renderer))
        return 2;
    // In a window the demo differs from run to run.
    Autoplay autoplay(std::random_device{}());
    return platform.run(app, [&options, &autoplay] {
        if (!startWhereAsked(options))
            return false;
        if (options.autoplay)
            autoplay.start();
        return true;
    });
}

// Sets up the files, the log, the store, analytics and the host for a parsed command line,
// then runs the game as it asks: a monkey run, a headless script or a window. Returns the exit
// code.
int runGame(const Options& options, const char* argv0) {
    if (!findResources(options, argv0))
        return 2;
    const UserFolders folders = UserFolders::find(options.dataDir);
    if (const std::string notice = folders.notice(); !notice.empty())
        std::fprintf(stderr, "glimmerfind: %s\n", notice.c_str());
    openLogFile(folders.state());
    if (!folders.data().empty())
        engine::KeyValueStore::instance().setFilePath(folders.data() + "/store.plist");
    DesktopAnalytics analytics(folders.state().empty() ? "" : folders.state() + "/analytics.jsonl");
    engine::Analytics::setCurrent(&analytics);

    // Headless runs note the share pages instead of opening a browser.
    const bool headless = options.headless || options.monkey;
    DesktopHost host(headless ? DesktopHost::Opener([](const std::string& url) {
        engine::Log::writef("Share page: %s", url.c_str());
    })
                              : DesktopHost::Opener(&DesktopHost::openInBrowser));
    for (const std::string& method : options.hostLacks)
        host.lackMethod(method);
    engine::HostBridge::setCurrent(&host);

    AppDelegate app;
    if (options.monkey) {
        return GameMonkey::runFromCommandLine(*options.monkey, options.events, options.epoch);
    }
    if (options.headless) {
        return runHeadless(options, app);
    }
    return runInWindow(options, app);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App cli{"Glimmerfind, a seek-and-find game", "glimmerfind"};
    cli.set_version_flag("--version", std::string("glimmerfind ") + GLIMMER_VERSION);
    cli.add_flag("--headless", options.headless,
                 "Run without a window or sound, on a virtual clock (needs --script)");
    cli.add_option("--script", options.script, "Scenario to run headless, one command a line")
        ->check(CLI::ExistingFile);
    cli.add_option("--out", options.out, "Folder for screenshots and events.jsonl (headless)");
    cli.add_option_function<std::string>(
           "--epoch",
           [&options](const std::string& text) {
               std::string error;
               options.epoch = *NumberOption::real(text, 0, kLatestEpoch, &error);
           },
           "Wall-clock seconds since 1970 at the start of a headless run (0 to 4000000000)")
        ->type_name("SECONDS")
        ->check(readableBy([](const std::string& text, std::string* error) {
            return NumberOption::real(text, 0, kLatestEpoch, error).has_value();
        }));
    cli.add_option("--resources", options.resources, "Folder that holds the game's resources")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--data-dir", options.dataDir,
                   "Folder for the game's own files (log, analytics, key-value store); by "
                   "default the XDG data and state folders");
    cli.add_option("--host-lacks", options.hostLacks,
                   "Behave as a host without this method (e.g. showAdPopup); repeatable");
    cli.add_option(
           "--play", options.play,
           "Start a play at once: CATEGORY LEVEL DIFFICULTY(0 easy, 1 hard) MODE(0 picture, "
           "1 word), numbers from 0")
        ->expected(4);
    cli.add_option("--editor", options.editor,
                   "Open the level editor on a level instead of the splash: CATEGORY LEVEL, "
                   "numbers from 0; the save button writes the level's layout file")
        ->expected(2)
        ->excludes("--play");
    cli.add_flag("--categories", options.categories,
                 "Open the category screen instead of the splash, once the catalogue is loaded")
        ->excludes("--play")
        ->excludes("--editor");
    cli.add_flag("--autoplay", options.autoplay,
                 "The game plays itself: walks the menus, finds items at a person's pace, moves "
                 "on level after level (a demo; headless, a long smoke test)")
        ->excludes("--editor");
    cli.add_option("--renderer", options.renderer,
                   "The SDL renderer that draws: software, opengl or opengles2 (default: SDL's "
                   "choice in a window, usually opengl; software headless, where the others "
                   "draw into a hidden window and need a display)")
        ->check(CLI::IsMember({"software", "opengl", "opengles2"}));
    cli.add_flag("--fullscreen", options.fullscreen, "Start in fullscreen (F11 toggles it)")
        ->excludes("--headless");
    sizeOption(cli, "--window", options.window,
               "Window size in points, WIDTHxHEIGHT (default 960x640); the game is letterboxed "
               "inside it")
        ->excludes("--headless");
    sizeOption(cli, "--frame", options.frame,
               "Headless: the size of the frames drawn, in pixels, WIDTHxHEIGHT (default "
               "960x640); text and pictures are drawn at its scale")
        ->needs("--headless");
    cli.add_option_function<std::string>(
           "--monkey",
           [&options](const std::string& text) {
               std::string error;
               options.monkey = *NumberOption::whole(text, 0, UINT64_MAX, &error);
           },
           "Headless monkey run from this seed (0 to 18446744073709551615): random taps, drags, "
           "waits and key presses over every screen, in a copy of the resources; prints a "
           "report, fails on a fault")
        ->type_name("SEED")
        ->check(readableBy([](const std::string& text, std::string* error) {
            return NumberOption::whole(text, 0, UINT64_MAX, error).has_value();
        }))
        ->excludes("--script")
        ->excludes("--play")
        ->excludes("--editor")
        ->excludes("--categories")
        ->excludes("--autoplay")
        ->excludes("--renderer");
    cli.add_option_function<std::string>(
           "--events",
           [&options](const std::string& text) {
               std::string error;
               options.events =
                   static_cast<long>(*NumberOption::whole(text, 1, kMostMonkeyEvents, &error));
           },
           "Events of a --monkey run (1 to 1000000000, default 10000)")
        ->type_name("N")
        ->check(readableBy([](const std::string& text, std::string* error) {
            return NumberOption::whole(text, 1, kMostMonkeyEvents, error).has_value();
        }))
        ->needs("--monkey");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (options.play.size() == 4) {
        options.start.play =
            std::array<int, 4>{options.play[0], options.play[1], options.play[2], options.play[3]};
    }
    if (options.headless && options.script.empty()) {
        std::fprintf(stderr, "glimmerfind: --headless needs --script FILE\n");
        return 2;
    }

    return runGame(options, argv[0]);
}
