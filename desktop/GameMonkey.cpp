/*
 * Runs the random-event monkey against the game in a temporary copy of its resources, with a
 * separate key-value store. The constructor makes the copy and redirects the file utilities to it,
 * boot resets the game state for each launch, and the destructor puts the original paths back.
 * game() packs the callbacks the engine's monkey works with: naming the screen, recognising a
 * play, offering tap points and jumping to other screens. runFromCommandLine adds the options,
 * journal, progress lines and stop signals; the signal handler shares just two atomics with the
 * run.
 */
#include "GameMonkey.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "CategorySelectionScene.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/Scene.h"
#include "engine/Stage.h"
#include "GameManager.h"
#include "GameScene.h"
#include "HudLayer.h"
#include "Item.h"
#include "LevelEditor.h"
#include "LevelEndScene.h"
#include "LevelSelectionScene.h"

namespace fs = std::filesystem;

namespace {

// True when the running scene is settled: a control could be pressed now.
bool settled() {
    const engine::Stage* stage = engine::Stage::instance();
    const engine::Scene* running = stage->runningScene();
    // A pending scene counts as unsettled, so a shortcut does not replace a scene that is already
    // about to be replaced.
    return running && !running->isTransition() && !stage->pendingScene();
}

// The layer of class T that makes the running scene, or null.
template <class T>
T* runningLayer() {
    const engine::Scene* running = engine::Stage::instance()->runningScene();
    if (!running || running->children().empty())
        return nullptr;
    // Just the first child is looked at, and a layer of another type gives null; runningHud below
    // searches all the children instead.
    return dynamic_cast<T*>(running->children().front());
}

HudLayer* runningHud() {
    const engine::Scene* running = engine::Stage::instance()->runningScene();
    if (!running)
        return nullptr;
    for (engine::Node* child : running->children()) {
        if (auto* hud = dynamic_cast<HudLayer*>(child))
            return hud;
    }
    return nullptr;
}

void collectItems(const engine::Node* node, std::vector<const Item*>& items) {
    // A hidden node cuts off its whole subtree, so an item that is itself visible under a hidden
    // parent is left out.
    if (!node->isVisible())
        return;
    if (auto* item = dynamic_cast<const Item*>(node))
        items.push_back(item);
    for (const engine::Node* child : node->children())
        collectItems(child, items);
}

// The level editor on a level the draw picks, as --editor opens it.
void openEditor(uint64_t random) {
    GameManager* gm = GameManager::instance();
    gm->LoadCategoryListFromFile();
    // This check and the one on levels keep the modulo operations from dividing by zero.
    if (gm->categories.empty())
        return;
    const size_t category = random % gm->categories.size();
    const size_t levels = gm->categories[category].levels.size();
    if (levels == 0)
        return;
    gm->SetSelectedCategory(static_cast<int>(category));
    // The level is drawn from the bits above the low 16, so one random number serves both choices.
    // With 3 categories and 10 levels in the chosen one, 131077 gives category 131077 % 3 = 1 and
    // level 2 % 10 = 2.
    gm->SetSelectedLevelIndex(static_cast<int>((random >> 16) % levels));
    engine::Stage::instance()->replaceScene(LevelEditor::createScene());
}

// The category screen, as --categories opens it.
void openCategories(uint64_t) {
    GameManager::instance()->LoadCategoryListFromFile();
    engine::Stage::instance()->replaceScene(CategorySelectionScene::createScene());
}

// One of the level selection's entries that no control is bound to.
void callUnboundEntry(uint64_t random) {
    // The draw is dropped when another screen is showing.
    LevelSelectionScene* layer = runningLayer<LevelSelectionScene>();
    if (!layer)
        return;
    switch (random % 4) {
        case 0:
            layer->menuPlayCallback(nullptr);
            break;
        case 1:
            layer->menuGameEditorCallback(nullptr);
            break;
        case 2:
            layer->menuCallBack(nullptr);
            break;
        default:
            layer->LoadLevel(engine::Stage::instance()->windowSize());
            break;
    }
}

// A --monkey run stopped by SIGTERM or SIGINT (a time limit, Ctrl+C) ends after the event under
// way and prints its report; the handler says at once how many events were played, in case the
// run is stuck inside an event. A second signal ends the process as the signal does.
std::atomic<bool> stopRequested{false};
// At file scope because a signal handler receives nothing but the signal number; the run gets the
// addresses of both atomics through its options.
std::atomic<long> eventsPlayed{0};

// The decimal digits of value at the end of buffer; returns where they start.
char* decimal(long value, char* end) {
    char* at = end;
    // Digits are written from the last to the first: 407 stores 7, then 0, then 4. The do loop
    // makes 0 come out as one digit, and the limit of 20 stays inside the caller's 24 bytes. No
    // terminator is added, so the caller takes the length from the two pointers.
    do {
        *--at = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && at > end - 20);
    return at;
}

// Stdio may not be used in a signal handler, which can interrupt it halfway; hence the hand-made
// digits and the plain write calls.
void onStopSignal(int) {
    stopRequested.store(true);
    char digits[24];
    char* end = digits + sizeof digits;
    const char* start = decimal(eventsPlayed.load(), end);
    const char before[] = "monkey: stopped by a signal after ";
    const char after[] = " events; the report follows once the event under way ends\n";
    [[maybe_unused]] ssize_t ignored = ::write(STDERR_FILENO, before, sizeof before - 1);
    ignored = ::write(STDERR_FILENO, start, static_cast<size_t>(end - start));
    ignored = ::write(STDERR_FILENO, after, sizeof after - 1);
}

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = &onStopSignal;
    // Puts the default action back for the signal just delivered, so the same signal a second time
    // ends the process.
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

}  // namespace

GameMonkey::GameMonkey() {
    auto& files = engine::FileUtils::instance();
    files.setSearchPaths({AppDelegate::kResourceSearchPath});
    // Both original paths are noted before anything is redirected, because the destructor restores
    // them.
    originalResources_ = files.resourceRoot();
    originalStore_ = engine::KeyValueStore::instance().filePath();
    std::string pattern = (fs::temp_directory_path() / "glimmerfind-monkey-XXXXXX").string();
    // mkdtemp replaces the X's in place, so on success the pattern holds the name of the new
    // folder.
    if (!mkdtemp(pattern.data())) {
        problem_ = "cannot make a sandbox folder like " + pattern;
        return;
    }
    sandbox_ = pattern;
    resources_ = sandbox_ + "/Resources";
    std::error_code ec;
    fs::copy(originalResources_, resources_, fs::copy_options::recursive, ec);
    // A copy can succeed and still hold no game if the root was some other folder, so the level
    // list is looked for too.
    if (ec || !fs::exists(resources_ + "/LevelListFile.plist")) {
        problem_ = "cannot copy the resources " + originalResources_ + " into " + resources_ +
                   (ec ? " (" + ec.message() + ")" : std::string(" (no LevelListFile.plist)"));
        return;
    }
    // Redirected last: after a failure above, the search path still leads to the original
    // resources.
    files.mapSearchPath(AppDelegate::kResourceSearchPath, resources_);
}

GameMonkey::~GameMonkey() {
    if (!originalResources_.empty()) {
        engine::FileUtils::instance().mapSearchPath(AppDelegate::kResourceSearchPath,
                                                    originalResources_);
    }
    engine::KeyValueStore::instance().setFilePath(originalStore_);
    if (!sandbox_.empty()) {
        // With an error code, a file that cannot be deleted does not throw out of the destructor.
        std::error_code ec;
        fs::remove_all(sandbox_, ec);
    }
}

bool GameMonkey::boot(engine::Harness& harness) {
    // What a new process would start with.
    GameManager::instance()->reset();
    // Set before the app boots, and to the same file each time, so progress saved in one launch is
    // there for the next launch of this run.
    engine::KeyValueStore::instance().setFilePath(sandbox_ + "/store.plist");
    return harness.boot(app_);
}

engine::Monkey::Game GameMonkey::game() {
    engine::Monkey::Game game;
    // Holds this, so the Game must not be used after the GameMonkey is gone.
    game.boot = [this](engine::Harness& harness) { return boot(harness); };
    game.screen = &GameMonkey::screenName;
    game.isPlay = &GameMonkey::isPlay;
    game.hotspots = &GameMonkey::hotspots;
    // Wraps a plain function so that the screen is tested when the shortcut fires, not when the
    // table is built; on an unsettled screen the shortcut does nothing.
    auto whenSettled = [](void (*go)(uint64_t)) {
        return [go](uint64_t random) {
            if (settled())
                go(random);
        };
    };
    game.shortcuts = {
        {"editor", 2, whenSettled(&openEditor)},
        {"categories", 1, whenSettled(&openCategories)},
        {"level selection entry", 1, whenSettled(&callUnboundEntry)},
    };
    return game;
}

engine::Monkey::Report GameMonkey::run(const engine::Monkey::Options& options) {
    engine::Monkey monkey(options, game());
    return monkey.run();
}

std::string GameMonkey::screenName() {
    const engine::Scene* running = engine::Stage::instance()->runningScene();
    std::string name = engine::Harness::sceneName(running);
    // During a transition the bare name is used, as the children looked at below belong to a
    // settled scene.
    if (!running || running->isTransition())
        return name;
    const GameManager* gm = GameManager::instance();
    if (name == "GameScene") {
        name += gm->mode == 1 ? ", words" : ", pictures";
        if (const HudLayer* hud = runningHud()) {
            // The dialogs are tested independently, so with both open in mode 1 the name is
            // "GameScene, words, pause dialog, settings dialog".
            if (hud->childByTag(HudLayer::kPauseDialogTag))
                name += ", pause dialog";
            if (hud->childByTag(HudLayer::kSettingsDialogTag))
                name += ", settings dialog";
        }
    } else if (runningLayer<LevelEndScene>()) {
        name += gm->timeUp ? ", time up" : ", complete";
    } else if (runningLayer<LevelSelectionScene>()) {
        if (LevelSelectionScene::lockNoticeShowing)
            name += ", locked notice";
    } else if (const LevelEditor* editor = runningLayer<LevelEditor>()) {
        if (editor->childByName(LevelEditor::kNoticeName))
            name += ", save notice";
    }
    return name;
}

bool GameMonkey::isPlay() {
    const engine::Scene* running = engine::Stage::instance()->runningScene();
    return running && !running->isTransition() && running->name() == "GameScene";
}

std::vector<engine::Vec2> GameMonkey::hotspots() {
    std::vector<engine::Vec2> points;
    const engine::Scene* running = engine::Stage::instance()->runningScene();
    if (!running || running->isTransition())
        return points;
    std::vector<const Item*> items;
    collectItems(running, items);
    // Only compared, never followed: the list may name items of a scene long gone.
    const std::vector<Item*>& wanted = GameManager::instance()->selectedLevel.findList;
    for (const Item* item : items) {
        // The bounding box is in the parent's space, so without a parent there is nothing to
        // convert the point with.
        if (!item->parent())
            continue;
        const engine::Rect box = item->boundingBox();
        const engine::Vec2 point =
            item->parent()->convertToWorldSpace(engine::Vec2(box.midX(), box.midY()));
        points.push_back(point);
        for (const Item* w : wanted) {
            // The point goes in again for each match, so a wanted item listed once has two entries
            // and any other item has one.
            if (w == item)
                points.push_back(point);
        }
    }
    return points;
}

// Status 2 also covers a bad surface size or a journal that cannot be opened; these are checked
// before the run starts.
int GameMonkey::runFromCommandLine(uint64_t seed, long events, double epoch) {
    GameMonkey monkey;
    if (!monkey.ready()) {
        std::fprintf(stderr, "glimmerfind: --monkey: %s\n", monkey.problem().c_str());
        return 2;
    }
    // Log lines still reach the log file; the report counts them.
    engine::Log::setStderrEnabled(false);
    engine::Monkey::Options options;
    options.seed = seed;
    options.events = events;
    options.harness.epoch = epoch;
    options.harness.width = kSurfaceWidth;
    options.harness.height = kSurfaceHeight;
    if (const char* surface = std::getenv("GLIMMER_MONKEY_SURFACE")) {
        int width = 0, height = 0;
        // Both numbers must be read: "480x320" gives 2 and passes, "480" gives 1 and is refused.
        if (std::sscanf(surface, "%dx%d", &width, &height) == 2 && width >= 16 && height >= 16 &&
            width <= 8192 && height <= 8192) {
            options.harness.width = width;
            options.harness.height = height;
        } else {
            std::fprintf(stderr, "glimmerfind: GLIMMER_MONKEY_SURFACE=%s is not WIDTHxHEIGHT\n",
                         surface);
            return 2;
        }
    }
    std::FILE* journal = nullptr;
    // An empty variable counts as unset.
    if (const char* path = std::getenv("GLIMMER_MONKEY_JOURNAL"); path && *path) {
        std::string problem;
        journal = engine::FileUtils::openRegularStream(path, "w", &problem);
        if (!journal) {
            std::fprintf(stderr, "glimmerfind: cannot write the monkey journal %s: %s\n", path,
                         problem.c_str());
            return 2;
        }
        // The callback keeps the raw stream, so the journal may be closed only after the run has
        // returned.
        options.journal = [journal](long event, const std::string& text) {
            std::fprintf(journal, "%ld %s\n", event, text.c_str());
        };
    }
    options.progressEvery = kProgressEvents;
    options.progress = [](const engine::Monkey::Report& soFar) {
        std::fprintf(stderr,
                     "monkey: %ld events, %llu frames, %.0f s of wall time, %ld plays, %.1f MB at "
                     "the last\n",
                     soFar.events, static_cast<unsigned long long>(soFar.frames), soFar.wallSeconds,
                     soFar.plays, static_cast<double>(soFar.lastPlayMemory) / (1024.0 * 1024.0));
    };
    options.stopRequested = &stopRequested;
    options.eventsPlayed = &eventsPlayed;
    // Installed after the setup, so until here a signal still has its earlier effect.
    catchStopSignals();
    const engine::Monkey::Report report = monkey.run(options);
    if (journal)
        std::fclose(journal);
    engine::Log::setStderrEnabled(true);
    // The report goes to stdout while progress and errors go to stderr, so it can be redirected by
    // itself.
    std::fputs(report.text().c_str(), stdout);
    std::fflush(stdout);
    return report.clean() ? 0 : 1;
}
