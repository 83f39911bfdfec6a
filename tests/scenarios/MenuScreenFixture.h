#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/EventLog.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/Scene.h"
#include "engine/Stage.h"
#include "engine/testing/Harness.h"
#include "GameManager.h"
#include "LevelSelectionScene.h"
#include "tests/support/LogSearch.h"
#include "tests/support/StageFixture.h"

namespace menutest {

// The name of the scene on the stage now.
inline std::string runningSceneName() {
    return engine::Harness::sceneName(engine::Stage::instance()->runningScene());
}

// The layer that makes the running scene, as a T, or null.
template <class T>
T* runningLayer() {
    engine::Scene* scene = engine::Stage::instance()->runningScene();
    return scene && !scene->children().empty() ? dynamic_cast<T*>(scene->children().front())
                                               : nullptr;
}

// How many times "Click.mp3" was played.
inline size_t clicks(const engine::EventLog& log) {
    const auto audio = log.eventsOfKind("audio");
    return std::count_if(audio.begin(), audio.end(),
                         [](const engine::Event& e) { return e.text("file") == "Click.mp3"; });
}

// Whether a log line holds `part`; a failure lists the log.
inline ::testing::AssertionResult logged(const engine::EventLog& log, const std::string& part) {
    return testsupport::LogSearch::holding(log, part);
}

// Whether a log line is exactly `line`; a failure lists the log.
inline ::testing::AssertionResult loggedLine(const engine::EventLog& log, const std::string& line) {
    return testsupport::LogSearch::exactly(log, line);
}

// A headless stage over the project's resources with a fresh game manager
// and an empty progress store in memory, for tests of one menu screen at a time.
class MenuScreenFixture : public testsupport::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        gm = GameManager::instance();
        gm->reset();
        engine::KeyValueStore::instance().reset();  // no progress: the catalogue's locks
        LevelSelectionScene::lockNoticeShowing = false;
    }
    void TearDown() override {
        StageFixture::TearDown();
        gm->reset();
        engine::KeyValueStore::instance().reset();
    }

    // Taps and lets a page move (0.3 s) finish.
    void tapAndSettle(engine::Vec2 p) {
        harness->tap(p);
        harness->advance(0.4);
    }
    size_t clicks() const { return menutest::clicks(harness->events()); }
    ::testing::AssertionResult logged(const std::string& part) const {
        return menutest::logged(harness->events(), part);
    }
    size_t count(const std::string& kind) const {
        return harness->events().eventsOfKind(kind).size();
    }

    GameManager* gm = nullptr;
};

}  // namespace menutest
