/*
 * Sends a running play to the background and back by script, and checks the recorded audio events
 * and the remaining time. Both the sounds and the countdown must stop once, stay stopped, and go
 * on from where they were.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/services/AudioEngine.h"
#include "GameManager.h"
#include "tests/support/PlayFixture.h"

namespace {

// The app sent to the background during a play, as the platform (or a script's `background`)
// does, and brought back.
class BackgroundTest : public testsupport::PlayFixture {
protected:
    size_t audioCalls(const std::string& call) const { return countEvents("audio", "call", call); }
};

TEST_F(BackgroundTest, TheSoundsAndTheCountdownStopInTheBackgroundAndGoOnWhenBack) {
    GameManager::instance()->musicOn = true;
    startPlay(0, 0, 1);
    run("wait 1.5");
    ASSERT_TRUE(engine::AudioEngine::instance().isBackgroundMusicPlaying());
    const int before = GameManager::instance()->remainingTime;

    // Emptied so that the counts below hold just the calls made from here on; the exact 1u after
    // the second move shows that no further pauseAll was recorded.
    harness->events().clear();
    run("background\nwait 5");
    EXPECT_EQ(audioCalls("pauseAll"), 1u) << "the sounds are paused with the frames";
    EXPECT_EQ(GameManager::instance()->remainingTime, before) << "the countdown stands still";

    run("background");
    EXPECT_EQ(audioCalls("pauseAll"), 1u) << "a second move to the background changes nothing";

    run("foreground\nwait 2");
    EXPECT_EQ(audioCalls("resumeAll"), 1u) << "coming back resumes the sounds";
    EXPECT_EQ(GameManager::instance()->remainingTime, before - 2) << "the countdown goes on";
}

}  // namespace
