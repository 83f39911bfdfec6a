// What the loader could not read of a layout file is never lost by the
// editor: a skipped entry goes back into the saved file as it was, a file that
// could not be read at all is replaced only at a second Save once a copy of it
// is kept, and a layout that is a link out of the resource folder is never
// replaced. The editor says so when it opens.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/io/PlistReader.h"
#include "engine/scene/Label.h"
#include "LevelEditor.h"
#include "tests/game/LevelEditorFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/PlistStart.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec2;
using testsupport::LevelEditorFixture;

using testsupport::kLampMovedTo;
// The layout's path as the notices spell it, relative to the resource folder; layoutPath() gives
// the path used to reach the file itself.
const char* const kLayout = "levels/bench/layout.plist";

// Leaves the editor closed in SetUp(), because the tests have to change the layout file before it
// is loaded.
class LevelEditorUnreadLayoutTest : public LevelEditorFixture {
protected:
    // Replaces the whole file. Binary mode keeps line ends as given, so a later readFile() can be
    // compared byte for byte, and the temporary stream is closed on return.
    void writeLayout(const std::string& text) const {
        std::ofstream(layoutPath(), std::ios::binary | std::ios::trunc) << text;
    }
    // Gives an empty string when there is no notice or it is not a Label, so a missing notice
    // fails a text check instead of dereferencing null.
    std::string noticeText() const {
        auto* notice = dynamic_cast<engine::Label*>(editor->childByName(LevelEditor::kNoticeName));
        return notice ? notice->string() : "";
    }
    static engine::PlistResult readLayout(const std::string& path) {
        return engine::PlistReader::readFile(path);
    }
    // Keys in the dictionary's own iteration order, which the tests compare with the order of the
    // entries in the file.
    static std::vector<std::string> keysOf(const engine::Value& objects) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : objects.asDictionary())
            keys.push_back(key.str());
        return keys;
    }
    // Presses save and expects it refused: the editor stays, with a notice
    // naming the layout and holding `reason`.
    void expectSaveRefused(const std::string& reason) {
        press(kSave);
        // Lets some time pass before the checks, so that a save wrongly accepted has a chance to
        // show its transition.
        harness->advance(0.2);
        EXPECT_TRUE(editorIsRunning()) << "the editor stays open";
        EXPECT_THAT(harness->events().eventsOfKind("transition"), ::testing::IsEmpty());
        const std::string notice = noticeText();
        // rfind() with position 0 can match only at the start, so this is a "starts with" test:
        // the fixed heading and the path must open the notice, while the reason may stand anywhere
        // in it.
        EXPECT_EQ(notice.rfind(std::string("The layout was not saved\n") + kLayout + "\n", 0), 0u)
            << notice;
        EXPECT_NE(notice.find(reason), std::string::npos)
            << "expected \"" << reason << "\" in the notice: " << notice;
    }
};

// One entry the loader skips, put into the bench layout as its third entry.
struct SkippedEntry {
    const char* name;
    const char* key;
    const char* entry;  // the entry's value, as XML
};

void PrintTo(const SkippedEntry& c, std::ostream* out) {
    *out << c.name;
}

class LevelEditorSkippedEntryTest : public LevelEditorUnreadLayoutTest,
                                    public ::testing::WithParamInterface<SkippedEntry> {};

TEST_P(LevelEditorSkippedEntryTest, IsNamedOnOpeningAndSavedBackUnchangedInItsPlace) {
    const SkippedEntry& c = GetParam();
    std::string text = readFile(layoutPath());
    // Inserting in front of the Lamp's key gives the order Cup, Salt, new entry, Lamp, Mug. The
    // ASSERT matters because insert() would throw on npos.
    const size_t lamp = text.find("<key>F-Lamp</key>");
    ASSERT_NE(lamp, std::string::npos);
    text.insert(lamp, std::string("<key>") + c.key + "</key>" + c.entry + "\n\t\t");
    writeLayout(text);
    // Read before the editor opens, as the reference for the comparison after the save. It also
    // proves that the inserted XML is well formed, so the case tests a skipped entry and not an
    // unreadable file.
    const engine::PlistResult before = readLayout(layoutPath());
    ASSERT_TRUE(before.ok()) << before.error;

    ASSERT_NE(openEditor(), nullptr);
    EXPECT_EQ(gm->selectedLevel.itemList.size(), 4u) << "the other four entries are items";
    EXPECT_EQ(noticeText(),
              std::string(kLayout) +
                  ": 1 entry could not be read (see the log).\nSave keeps it as it is.")
        << "the editor says on opening that an entry was skipped";

    dragFromTo(Vec2(700, 450), kLampMovedTo);
    pressSaveAndLetItLand();
    // Has to hold before the file is read again: if nothing had been saved, the old file would
    // still contain the entry and the checks on it would pass.
    ASSERT_FALSE(harness->events().eventsOfKind("transition").empty()) << "the save is done";

    const engine::PlistResult after = readLayout(layoutPath());
    ASSERT_TRUE(after.ok()) << after.error;
    const engine::Value& objects = after.value["objects"];
    EXPECT_EQ(keysOf(objects), (std::vector<std::string>{"F-Cup", "F-Salt & Pepper <big>", c.key,
                                                         "F-Lamp", "F-Mug"}))
        << "the skipped entry keeps its place";
    EXPECT_EQ(objects[c.key], before.value["objects"][c.key]) << "the skipped entry is unchanged";
    EXPECT_EQ(objects["F-Lamp"]["X"].asDouble(), 650) << "the edit is saved";
}

// Each entry is valid XML that fails for a reason of its own: a wrong type for X, an unknown
// frame, a value that is no dictionary, and a number far out of range. The Teapot also carries an
// extra Note holding a date, which has to come back with the rest.
INSTANTIATE_TEST_SUITE_P(
    Entries, LevelEditorSkippedEntryTest,
    ::testing::Values(
        SkippedEntry{"AStringWhereXGoes", "F-Spare Cup",
                     "<dict><key>ItemName</key><string>Spare Cup</string><key>X</key>"
                     "<string>left of the lamp</string><key>Y</key><integer>300</integer>"
                     "<key>Scale</key><real>1.0</real><key>Angle</key><real>0.0</real></dict>"},
        SkippedEntry{"AFrameMissingFromTheSheet", "F-Teapot",
                     "<dict><key>ItemName</key><string>Teapot</string><key>X</key>"
                     "<integer>100</integer><key>Y</key><integer>500</integer><key>Scale</key>"
                     "<real>1.25</real><key>Angle</key><real>0.125</real><key>Note</key>"
                     "<date>2026-12-01T10:00:00Z</date></dict>"},
        SkippedEntry{"NotADictionary", "F-Note",
                     "<array><string>check the lamp</string>"
                     "<true/></array>"},
        SkippedEntry{"APositionOutOfReach", "F-Far Cup",
                     "<dict><key>ItemName</key><string>Far Cup</string><key>X</key>"
                     "<real>1e30</real><key>Y</key><integer>300</integer><key>Scale</key>"
                     "<real>1.0</real><key>Angle</key><real>0.0</real></dict>"}),
    testsupport::CaseName());

// A layout file the loader cannot read at all.
struct UnreadableLayout {
    const char* name;
    // The file's content, except that a text starting with "BENCH" asks the test to derive it from
    // the bench layout, which can be read only once the fixture is set up.
    std::string text;
    const char* problem;  // part of what the editor says is wrong
};

void PrintTo(const UnreadableLayout& c, std::ostream* out) {
    *out << c.name;
}

using testsupport::kPlistStart;

class LevelEditorUnreadableLayoutTest : public LevelEditorUnreadLayoutTest,
                                        public ::testing::WithParamInterface<UnreadableLayout> {};

TEST_P(LevelEditorUnreadableLayoutTest, IsNamedOnOpeningAndReplacedOnlyAtASecondSaveOnceKept) {
    const UnreadableLayout& c = GetParam();
    std::string original = c.text;
    if (original.rfind("BENCH", 0) == 0) {
        std::string bench = readFile(layoutPath());
        // std::string makes this compare characters; == on two plain char pointers would compare
        // addresses. "Truncated" keeps the first half of the file, and the other case turns "Cup"
        // into "Cup & Saucer", whose unescaped ampersand is not well-formed XML.
        original = c.name == std::string("Truncated")
                       ? bench.substr(0, bench.size() / 2)
                       : bench.replace(bench.find("Cup</string>"), 3, "Cup & Saucer");
    }
    writeLayout(original);

    ASSERT_NE(openEditor(), nullptr);
    const std::string opening = noticeText();
    EXPECT_EQ(opening.rfind(std::string(kLayout) + " cannot be read:\n", 0), 0u)
        << "the editor says on opening that the file could not be read: " << opening;
    EXPECT_NE(opening.find(c.problem), std::string::npos)
        << "expected \"" << c.problem << "\" in " << opening;
    EXPECT_EQ(gm->selectedLevel.itemList.size(), 4u) << "the find sheet's pictures, at random";

    // The first Save only warns. Both the layout and the absence of a copy are checked before the
    // second press, since afterwards the two files have changed.
    expectSaveRefused("press Save again");
    EXPECT_EQ(readFile(layoutPath()), original) << "the first save writes nothing";
    EXPECT_FALSE(fs::exists(layoutPath() + ".unreadable"));

    pressSaveAndLetItLand();
    harness->runFrame();  // the copy is written first, then the layout
    EXPECT_FALSE(harness->events().eventsOfKind("transition").empty()) << "the second save is done";
    // Compared with the exact text written above, so the copy must hold the unreadable bytes and
    // not a repaired form of them.
    EXPECT_EQ(readFile(layoutPath() + ".unreadable"), original) << "the old file is kept whole";
    const engine::PlistResult saved = readLayout(layoutPath());
    ASSERT_TRUE(saved.ok()) << saved.error;
    EXPECT_EQ(saved.value["objects"].asDictionary().size(), 4u);
}

// The opening line has the path followed by "cannot be read", so "layout.plist:" with its colon
// can match only in the text about the problem. The last three cases are well-formed XML with the
// wrong structure and expect a specific message.
INSTANTIATE_TEST_SUITE_P(
    Layouts, LevelEditorUnreadableLayoutTest,
    ::testing::Values(
        UnreadableLayout{"ABareAmpersand", "BENCH", "layout.plist:"},
        UnreadableLayout{"Truncated", "BENCH", "layout.plist:"},
        UnreadableLayout{"Empty", "", "layout.plist"},
        UnreadableLayout{"AnArrayAtTheTop", std::string(kPlistStart) + "<array/>\n</plist>\n",
                         "expected a dictionary at the top"},
        UnreadableLayout{
            "NoObjectsKey",
            std::string(kPlistStart) + "<dict><key>object</key><dict/></dict>\n</plist>\n",
            "missing the key \"objects\""},
        UnreadableLayout{"ObjectsNotADictionary",
                         std::string(kPlistStart) +
                             "<dict><key>objects</key><string>none</string></dict>\n</plist>\n",
                         "expected a dictionary for \"objects\""}),
    testsupport::CaseName());

TEST_F(LevelEditorUnreadLayoutTest, ALayoutLinkedOutOfTheResourceFolderIsNeverReplaced) {
    fs::create_directories(sandbox + "/elsewhere");
    const std::string outside = sandbox + "/elsewhere/layout.plist";
    fs::copy_file(layoutPath(), outside);
    // The order matters: the file is copied out first, and the original must be gone before the
    // link is made, because create_symlink() fails on an existing path.
    fs::remove(layoutPath());
    fs::create_symlink(outside, layoutPath());
    const std::string before = readFile(outside);

    ASSERT_NE(openEditor(), nullptr);
    EXPECT_NE(noticeText().find(std::string(kLayout) + " cannot be read:\n"), std::string::npos)
        << noticeText();
    EXPECT_NE(noticeText().find("symbolic link"), std::string::npos) << noticeText();

    dragFromTo(Vec2(200, 300), Vec2(300, 400));
    // Two presses, because a second Save does replace a layout that is merely unreadable; for the
    // link it must be refused with the same reason.
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        expectSaveRefused("symbolic link that leads out of the resource folder");
    }
    // Completes pending writes first, so that a write still under way could not slip past the
    // checks below.
    engine::FileWriter::instance().finishAll();
    // is_symlink() looks at the link itself and does not follow it, so a regular file put in its
    // place would be noticed.
    EXPECT_TRUE(fs::is_symlink(layoutPath())) << "the link stays";
    EXPECT_EQ(readFile(outside), before) << "the file it names is untouched";
    EXPECT_FALSE(fs::exists(layoutPath() + ".unreadable"));
}

}  // namespace
