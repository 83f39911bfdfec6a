/*
 * Runs one scenario from both starting states of the music switch: a play is built, the settings
 * dialog is reached by taps on the game's own buttons, and the music box is pressed once. The game
 * manager's switch, the box and the audio engine must then agree, first with the dialog still open
 * and later in a second play. The audio engine tells whether music is playing, while the event log
 * tells which calls the press caused.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/services/AudioEngine.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Menu.h"
#include "GameManager.h"
#include "HudLayer.h"
#include "tests/support/CaseName.h"
#include "tests/support/PlayFixture.h"

namespace {

struct MusicSwitchCase {
    const char* name;
    bool musicOnAtStart;  // the switch when the play is built
};
// GoogleTest finds this by its name and argument types, and a failing case is then printed by its
// name instead of as raw bytes.
void PrintTo(const MusicSwitchCase& c, std::ostream* out) {
    *out << c.name;
}

// The music box of the settings dialog, pressed during a play: the music follows the box
// at once, and the next play follows it too.
class MusicSwitchTest : public testsupport::PlayFixture,
                        public ::testing::WithParamInterface<MusicSwitchCase> {
protected:
    void tapItem(engine::Node* item) {
        const engine::Size size = item->contentSize();
        harness->tap(item->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }
    // The settings dialog's music box, reached with the pause and settings buttons.
    engine::CheckBox* openMusicBox() {
        HudLayer* layer = hud();
        tapItem(layer->hudMenu->children()[1]);  // pause: added after the hint button
        engine::Node* pause = layer->childByTag(HudLayer::kPauseDialogTag);
        if (!pause)
            return nullptr;
        // The dialog's children are not all menus, so only a menu's third item is tapped; the
        // settings dialog looked up next exists only once that tap has worked.
        for (engine::Node* child : pause->children()) {
            if (dynamic_cast<engine::Menu*>(child))
                tapItem(child->children()[2]);  // settings
        }
        engine::Node* settings = layer->childByTag(HudLayer::kSettingsDialogTag);
        if (!settings)
            return nullptr;
        engine::CheckBox* last = nullptr;  // sound, then music
        for (engine::Node* child : settings->children()) {
            if (auto* box = dynamic_cast<engine::CheckBox*>(child))
                last = box;
        }
        return last;
    }
    static bool musicPlaying() {
        return engine::AudioEngine::instance().isBackgroundMusicPlaying();
    }
    size_t musicCalls(const std::string& call) const { return countEvents("audio", "call", call); }
};

TEST_P(MusicSwitchTest, TheMusicFollowsTheBoxAtOnceAndInTheNextPlay) {
    const bool on = GetParam().musicOnAtStart;
    // Set before startPlay, since the play decides whether to start the music while it is being
    // built.
    GameManager::instance()->musicOn = on;
    startPlay(0, 0, 1);
    run("wait 1");
    ASSERT_EQ(musicPlaying(), on) << "a play starts the music only when the switch is on";

    engine::CheckBox* box = openMusicBox();
    ASSERT_NE(box, nullptr) << "the settings dialog shows the music box";
    ASSERT_EQ(box->isSelected(), on);
    // Drops the calls made by the first play and by opening the dialogs, so the counts below cover
    // this one press.
    harness->events().clear();
    tapItem(box);
    EXPECT_EQ(GameManager::instance()->musicOn, !on);
    EXPECT_EQ(box->isSelected(), !on);
    if (on) {
        EXPECT_EQ(musicCalls("stopBackgroundMusic"), 1u) << "switching off stops the music now";
    } else {
        EXPECT_EQ(countEvents("audio", "file", "music.mp3"), 2u)
            << "switching on preloads and plays the music now";
        EXPECT_EQ(musicCalls("playBackgroundMusic"), 1u);
    }
    EXPECT_EQ(musicPlaying(), !on) << "the music is in the state the box shows";
    run("wait 2");
    EXPECT_EQ(musicPlaying(), !on) << "and stays so while the dialog is open";

    // Nothing sets the switch again here, so the second play can only take its state from the
    // press.
    startPlay(1, 0, 1);
    run("wait 1");
    EXPECT_EQ(musicPlaying(), !on) << "the next play follows the switch";
}

INSTANTIATE_TEST_SUITE_P(Cases, MusicSwitchTest,
                         ::testing::Values(MusicSwitchCase{"SwitchedOff", true},
                                           MusicSwitchCase{"SwitchedOn", false}),
                         testsupport::CaseName());

}  // namespace
