#pragma once

#include <memory>
#include <string>

#include "AppDelegate.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/Window.h"
#include "engine/Stage.h"
#include "engine/testing/Harness.h"
#include "engine/View.h"
#include "GameManager.h"

namespace testsupport {

// Boots the real game headless for the tests and the benchmarks, as the desktop does for
// --resources: one boot at a time.
class GameBoot final {
public:
    // The project's Resources/.
    static std::string projectResources() { return std::string(GLIMMER_SOURCE_DIR) + "/Resources"; }

    // Quiets stderr, maps the resource search entry onto `resources` alone (the base folder
    // leads nowhere), resets the game manager and the store, makes a harness of `options` and
    // launches `app` on it; with `window`, the view draws into it instead of the harness's
    // offscreen picture. Null when the launch fails.
    static std::unique_ptr<engine::Harness> boot(
        AppDelegate& app, const std::string& resources,
        const engine::Harness::Options& options = engine::Harness::Options(),
        std::unique_ptr<engine::Window> window = nullptr) {
        engine::Log::setStderrEnabled(false);
        auto& files = engine::FileUtils::instance();
        files.reset();
        files.setBaseFolder("/nonexistent/base");
        files.mapSearchPath(AppDelegate::kResourceSearchPath, resources);
        GameManager::instance()->reset();
        engine::KeyValueStore::instance().reset();  // no progress of an earlier boot
        auto harness = std::make_unique<engine::Harness>(options);
        if (window)
            engine::Stage::instance()->setView(std::make_unique<engine::View>(std::move(window)));
        if (!harness->boot(app))
            return nullptr;
        return harness;
    }

    // Undoes boot: ends the harness, resets the game manager, the store and the files, and lets the
    // log write to stderr again.
    static void shutDown(std::unique_ptr<engine::Harness>& harness) {
        harness.reset();
        GameManager::instance()->reset();
        engine::KeyValueStore::instance().reset();
        engine::FileUtils::instance().reset();
        engine::Log::setStderrEnabled(true);
    }
};

}  // namespace testsupport
