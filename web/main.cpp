// The browser game. The page's file system holds the resources under /Resources (preloaded
// with the page) and the saves under /save, kept in the browser's IndexedDB across visits. The
// frames run from the browser's frame callback; each file written is then copied to IndexedDB.

#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "AppDelegate.h"
#include "DesktopHost.h"
#include "engine/base/JsonString.h"
#include "engine/io/FileUtils.h"
#include "engine/io/FileWriter.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/Stage.h"
#include "engine/testing/Harness.h"
#include "engine/View.h"
#include "GameManager.h"
#include "Item.h"
#include "ItemSpotter.h"

namespace {

constexpr const char* kResources = "/Resources";
constexpr const char* kSaves = "/save";

struct WebGame {
    explicit WebGame(engine::SdlPlatform::Options options) : platform(std::move(options)) {}
    engine::SdlPlatform platform;
    AppDelegate app;
    DesktopHost host{DesktopHost::Opener([](const std::string& url) {
        EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
    })};
    double lastSeconds = 0;
    uint64_t writesKept = 0;  // files written and copied to IndexedDB
};

WebGame* game = nullptr;

// Copies the page's /save to IndexedDB; a failure is said on the console.
void keepSaves() {
    EM_ASM({
        FS.syncfs(
            false, function(error) {
                if (error)
                    console.warn('glimmerfind: the saves could not be kept: ' + error);
            });
    });
}

void runFrame() {
    const double now = emscripten_get_now() / 1000.0;
    const bool going = game->platform.step(game->app, now - game->lastSeconds);
    game->lastSeconds = now;
    const uint64_t written = engine::FileWriter::instance().writesDone();
    if (written != game->writesKept) {
        game->writesKept = written;
        keepSaves();
    }
    if (!going) {
        emscripten_cancel_main_loop();
        game->platform.finish();
    }
}

}  // namespace

// Called by the page once IndexedDB's saves are in /save: opens the canvas at the page's size
// and starts the frames.
extern "C" EMSCRIPTEN_KEEPALIVE void glimmerStart(int width, int height) {
    engine::FileUtils::instance().mapSearchPath(AppDelegate::kResourceSearchPath, kResources);
    engine::KeyValueStore::instance().setFilePath(std::string(kSaves) + "/store.plist");
    engine::SdlPlatform::Options options;
    options.windowWidth = width;
    options.windowHeight = height;
    options.renderer = "opengles2";
    game = new WebGame(options);
    engine::HostBridge::setCurrent(&game->host);
    engine::Platform::setCurrent(&game->platform);
    if (auto view = engine::View::create(AppDelegate::kTitle)) {
        engine::Stage::instance()->setView(std::move(view));
    } else {
        EM_ASM({ console.error('glimmerfind: cannot draw with WebGL (the line above says why)'); });
        return;
    }
    if (game->platform.launch(game->app) != 0)
        return;
    game->lastSeconds = emscripten_get_now() / 1000.0;
    emscripten_set_main_loop(runFrame, 0, false);
}

// What a browser test reads of the game, as JSON: the running scene, the find list's frame
// names and how many items wait to join it. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* glimmerState() {
    static std::string json;
    const Level& level = GameManager::instance()->selectedLevel;
    json = "{\"scene\":";
    engine::JsonString::append(
        json, engine::Harness::sceneName(engine::Stage::instance()->runningScene()));
    json += ",\"findList\":[";
    for (size_t i = 0; i < level.findList.size(); ++i) {
        if (i)
            json += ',';
        engine::JsonString::append(json, level.findList[i]->frameName);
    }
    json += "],\"waiting\":" + std::to_string(level.waitingItems.size()) + "}";
    return json.c_str();
}

// Where a player taps entry `index` of the running play's find list, in design units (origin
// bottom-left), into Module.glimmerTapPoint; false when there is no such entry or it is out of
// view.
extern "C" EMSCRIPTEN_KEEPALIVE bool glimmerSpotEntry(int index) {
    const std::optional<ItemSpotter> spotter = ItemSpotter::ofRunningPlay();
    const Item* item =
        spotter && index >= 0 ? ItemSpotter::entry(static_cast<size_t>(index)) : nullptr;
    const std::optional<engine::Vec2> point = item ? spotter->tapPoint(*item) : std::nullopt;
    if (!point)
        return false;
    EM_ASM({ Module.glimmerTapPoint = Array.of($0, $1); }, point->x, point->y);
    return true;
}

int main() {
    EM_ASM(
        {
            FS.mkdir(UTF8ToString($0));
            FS.mount(IDBFS, {}, UTF8ToString($0));
            FS.syncfs(
                true, function(error) {
                    if (error)
                        console.warn('glimmerfind: the saves could not be read: ' + error);
                    Module.glimmerReady();
                });
        },
        kSaves);
    return 0;
}
