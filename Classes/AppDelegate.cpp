/*
 * Launches the game and reacts to its moves between background and foreground. The launch readies
 * the view and the search path before it builds the first scene, which loads pictures through
 * them.
 */
#include "AppDelegate.h"

#include "engine/io/FileUtils.h"
#include "engine/io/FileWriter.h"
#include "engine/Stage.h"
#include "engine/View.h"
#include "SplashScreen.h"

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Stage* stage = engine::Stage::instance();
    // A view that is already set is kept. If none can be created, the design size is skipped and
    // the launch goes on.
    if (!stage->view()) {
        if (auto view = engine::View::create(kTitle))
            stage->setView(std::move(view));
    }
    if (engine::View* view = stage->view()) {
        view->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::ShowAll);
    }
    stage->setDisplayStats(false);
    stage->setAnimationInterval(1.0 / 60);
    engine::FileUtils::instance().setSearchPaths({kResourceSearchPath});
    stage->runWithScene(SplashScreen::createScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Stage::instance()->stopAnimation();
    // A hidden game may be ended without warning: what it saved goes to disk first.
    engine::FileWriter::instance().waitUntilIdle();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Stage::instance()->startAnimation();
}
