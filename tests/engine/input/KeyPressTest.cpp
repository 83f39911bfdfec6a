/*
 * Checks the text form of a key press in both directions. A table feeds names to `fromName` and
 * compares the key, the modifiers and the spelling that `name` gives back. The plain tests cover
 * names that must be refused, the exact matching of `is`, and a round trip through the name of
 * each key in the enum's range.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/KeyPress.h"
#include "tests/support/CaseName.h"

namespace engine {
namespace {

// `modifiers` is a set of bits joined with |, so the order in which a name lists them is lost, and
// `spelled` has ctrl before shift whichever came first.
struct NamedPress {
    const char* name;
    KeyCode code;
    unsigned modifiers;
    const char* spelled;  // the usual spelling of the name
};

class KeyPressNameTest : public ::testing::TestWithParam<NamedPress> {};

TEST_P(KeyPressNameTest, ReadsTheNameAndSpellsItTheUsualWay) {
    const NamedPress& c = GetParam();
    const auto press = KeyPress::fromName(c.name);
    // `fromName` returns an empty optional for a name it refuses, so this has to stop the test
    // before `press` is dereferenced.
    ASSERT_TRUE(press) << c.name;
    EXPECT_EQ(*press, KeyPress(c.code, c.modifiers)) << c.name;
    EXPECT_EQ(press->name(), c.spelled);
    // Both sides are optionals, so a spelling that could not be read back would fail here as an
    // empty one.
    EXPECT_EQ(KeyPress::fromName(press->name()), press) << "the spelling reads back";
}

INSTANTIATE_TEST_SUITE_P(
    Names, KeyPressNameTest,
    ::testing::Values(
        NamedPress{"z", KeyCode::Z, KeyPress::kNoModifier, "z"},
        NamedPress{"a", KeyCode::A, KeyPress::kNoModifier, "a"},
        NamedPress{"ctrl+z", KeyCode::Z, KeyPress::kCtrl, "ctrl+z"},
        NamedPress{"shift+ctrl+z", KeyCode::Z, KeyPress::kCtrl | KeyPress::kShift, "ctrl+shift+z"},
        NamedPress{"Ctrl+Shift+Z", KeyCode::Z, KeyPress::kCtrl | KeyPress::kShift, "ctrl+shift+z"},
        NamedPress{"ctrl+y", KeyCode::Y, KeyPress::kCtrl, "ctrl+y"},
        NamedPress{"left", KeyCode::Left, KeyPress::kNoModifier, "left"},
        NamedPress{"shift+up", KeyCode::Up, KeyPress::kShift, "shift+up"},
        NamedPress{"alt+down", KeyCode::Down, KeyPress::kAlt, "alt+down"},
        NamedPress{"0", KeyCode::Digit0, KeyPress::kNoModifier, "0"},
        NamedPress{"9", KeyCode::Digit9, KeyPress::kNoModifier, "9"},
        NamedPress{"f1", KeyCode::F1, KeyPress::kNoModifier, "f1"},
        NamedPress{"F12", KeyCode::F12, KeyPress::kNoModifier, "f12"},
        NamedPress{"return", KeyCode::Enter, KeyPress::kNoModifier, "enter"},
        NamedPress{"esc", KeyCode::Escape, KeyPress::kNoModifier, "escape"},
        NamedPress{"pagedown", KeyCode::PageDown, KeyPress::kNoModifier, "pagedown"}),
    [](const auto& row) {  // "Key_ctrl_z" for "ctrl+z"
        return testsupport::CaseName::identifier(std::string("Key ") + row.param.name);
    });

// Covers a missing key, a missing or repeated modifier, an unknown modifier, a number past f12,
// two keys at once and a space in place of the plus. "unknown" is what `keyName` must not return
// for a real key, so it must not read as one either.
TEST(KeyPressTest, RefusesNamesThatAreNotAKeyPress) {
    for (const char* name : {"", "ctrl", "ctrl+", "+z", "zz", "ctrl+ctrl+z", "meta+z", "f13",
                             "left+right", "ctrl z", "unknown"}) {
        EXPECT_FALSE(KeyPress::fromName(name)) << '"' << name << '"';
    }
}

// Extra modifiers count as a mismatch: ctrl+shift+z is not ctrl+z, so undo and redo can share a
// key.
TEST(KeyPressTest, IsMatchesTheKeyWithExactlyTheModifiersGiven) {
    const KeyPress redo(KeyCode::Z, KeyPress::kCtrl | KeyPress::kShift);
    EXPECT_TRUE(redo.is(KeyCode::Z, KeyPress::kCtrl | KeyPress::kShift));
    EXPECT_FALSE(redo.is(KeyCode::Z, KeyPress::kCtrl));
    EXPECT_FALSE(redo.is(KeyCode::Y, KeyPress::kCtrl | KeyPress::kShift));
    EXPECT_TRUE(redo.ctrl() && redo.shift() && !redo.alt());
}

TEST(KeyPressTest, EveryKeyHasANameThatReadsBackAsThatKey) {
    // Walks the enum by number, which needs the keys to run without gaps from A to F12. A key
    // added between them is covered by itself; one placed outside that range is not.
    for (int k = static_cast<int>(KeyCode::A); k <= static_cast<int>(KeyCode::F12); ++k) {
        const auto code = static_cast<KeyCode>(k);
        const std::string name(KeyPress::keyName(code));
        ASSERT_NE(name, "unknown") << k;
        const auto press = KeyPress::fromName(name);
        ASSERT_TRUE(press) << name;
        EXPECT_EQ(press->code(), code) << name;
    }
}

}  // namespace
}  // namespace engine
