/*
 * Checks the layout export from the text of one entry up to the file the editor saves. The first
 * tests compare generated text with strings built here; the later ones open the editor on a layout
 * file, edit through taps, drags and buttons, save, and compare the file byte for byte or through
 * several property list readers. The write finishes after the press of the save button, so a test
 * has to let it land before it reads the file. Expected files are made by replacing text in the
 * layout that was opened, which shows that a save changes the edited values and leaves the other
 * bytes alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/io/PlistReader.h"
#include "engine/Stage.h"
#include "GameManager.h"
#include "Item.h"
#include "ItemLayoutExport.h"
#include "LevelEditor.h"
#include "tests/engine/io/PlistJson.h"
#include "tests/game/LevelEditorFixture.h"
#include "tests/support/CaseName.h"

namespace {

using engine::Vec2;
using testsupport::LevelEditorFixture;

// Ends inside two open dictionaries, the root and "objects", which kClosing closes again. Entries
// go straight between the two strings.
const std::string kPrologue =
    "<?xml version = \"1.0\" encoding = \"UTF-8\" ?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version = \"1.0\">\n<dict>\n<key>objects</key>\n<dict>";
// The leading newline belongs here because an entry starts with a newline and ends without one.
const std::string kClosing = "\n</dict></dict></plist>";

// The expected text of one entry. The arguments go in as they are, so callers pass names already
// escaped and numbers already rounded; the item code is the same for each entry.
std::string entry(const std::string& key, const std::string& name, const std::string& x,
                  const std::string& y, const std::string& scale, const std::string& angle) {
    return "\n<key>" + key + "</key><dict><key>ItemName</key><string>" + name +
           "</string><key>Item Code</key><string>XYZ</string><key>X</key><real>" + x +
           "</real><key>Y</key><real>" + y + "</real><key>Scale</key><real>" + scale +
           "</real><key>Angle</key><real>" + angle + "</real></dict>";
}

// The text of single entries: decimals, signs and the five XML special characters.
struct EntryCase {
    const char* name;
    ItemLayoutExport::Entry entry;
    std::string text;
};

// GoogleTest finds this overload by the argument's type and prints the key in place of the raw
// bytes of the struct.
void PrintTo(const EntryCase& c, std::ostream* out) {
    *out << c.entry.key;
}

class ItemLayoutEntryTest : public ::testing::TestWithParam<EntryCase> {};

// A document with a single entry is compared whole, so a stray blank or newline at either joint
// fails too.
TEST_P(ItemLayoutEntryTest, IsWrittenOnALineOfItsOwnInTheLayoutFormat) {
    EXPECT_EQ(ItemLayoutExport::documentText({GetParam().entry}),
              kPrologue + GetParam().text + kClosing);
}

// Positions get two decimals, scale and angle four: 100.256 becomes 100.26, 0.33333 becomes
// 0.3333, and 0.004 as a position becomes 0.00. The last two cases need the escaping in the key as
// well as in the name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemLayoutEntryTest,
    ::testing::Values(
        EntryCase{"RoundedToTwoAndFourPlaces",
                  {"F-Cup", "Cup", 100.256f, 50.5f, 1.0f, 0.0f},
                  entry("F-Cup", "Cup", "100.26", "50.50", "1.0000", "0.0000")},
        EntryCase{"WholeNumbersAndAQuarterTurn",
                  {"F-Cup", "Cup", 200, 300, 0.33333f, 1.5707964f},
                  entry("F-Cup", "Cup", "200.00", "300.00", "0.3333", "1.5708")},
        EntryCase{"NegativeAndTinyNumbers",
                  {"F-Cup", "Cup", -12.5f, 0.004f, -0.1f, -0.25f},
                  entry("F-Cup", "Cup", "-12.50", "0.00", "-0.1000", "-0.2500")},
        EntryCase{"AmpersandAndAngleBrackets",
                  {"F-Salt & Pepper <big>", "Salt & Pepper <big>", 1, 2, 1, 0},
                  entry("F-Salt &amp; Pepper &lt;big&gt;", "Salt &amp; Pepper &lt;big&gt;", "1.00",
                        "2.00", "1.0000", "0.0000")},
        EntryCase{"QuotesAndApostrophes",
                  {"F-\"Q\" 'a'>", "\"Q\" & 'a'", 1, 2, 1, 0},
                  entry("F-&quot;Q&quot; &apos;a&apos;&gt;", "&quot;Q&quot; &amp; &apos;a&apos;",
                        "1.00", "2.00", "1.0000", "0.0000")}),
    testsupport::CaseName());

// An empty list still gives a complete document, with the "objects" dictionary opened by the
// prologue and closed on the next line.
TEST(ItemLayoutExportTest, WithoutItemsThePrologueIsFollowedByTheClosing) {
    EXPECT_EQ(ItemLayoutExport::documentText({}), kPrologue + kClosing);
}

// The names stay unescaped here, with a bare & and <big>, so a log line is text to read and not
// valid XML, unlike the entry written to the file.
TEST(ItemLayoutExportTest, TheLogLineHasSixDecimalsABlankBeforeXAndNoAngle) {
    EXPECT_EQ(ItemLayoutExport::logLine(
                  {"F-Salt & Pepper <big>", "Salt & Pepper <big>", 100.25f, 50.5f, 1.5f, 0.5f}),
              "<key>F-Salt & Pepper <big></key><dict><key>ItemName</key><string>Salt & Pepper "
              "<big></string><key>Item Code</key><string>XYZ</string><key>X</key><real> "
              "100.250000</real><key>Y</key><real>50.500000</real><key>Scale</key><real>1.500000"
              "</real></dict>");
}

// Opens the bench layout in the editor and holds the edits, the file expected after them and the
// comparison of the readers. Several helpers are static so that case tables can use them without a
// running test.
class LevelEditorExportTest : public LevelEditorFixture {
public:  // the helpers serve tables of cases too
    // The edits behind the expected file below: the Cup dragged to (100.256,
    // 50.5) and turned to a right angle, the Salt scaled up once, the Lamp left
    // alone and the Mug deleted.
    void makeTheEdits() {
        // The drag takes hold of the Cup 10 units off its place at (200, 300) in each direction,
        // yet the Cup ends exactly at the drop point: the grab offset is not kept.
        dragFromTo(Vec2(190, 290), Vec2(100.256f, 50.5f));
        // The drag leaves the Cup selected, so the button turns it. 18 presses make 1.5708
        // radians, which is 5 degrees a press.
        press(kRotateRight, 18);
        // Buttons act on the selected item, so each tap has to come before the press meant for its
        // item. The one zoom step takes the Salt from 1.5 to 1.6.
        tapAt(Vec2(480, 320));
        press(kZoomIn);
        tapAt(Vec2(250, 300));
        press(kDelete);
    }
    // The bench layout as the fixture holds it, in the tools' format.
    static std::string fixtureLayout() {
        return readFile(std::string(GLIMMER_FIXTURES_DIR) + "/editor/levels/bench/layout.plist");
    }
    // `text` with the first `from` after the first `after` replaced by `to`.
    static std::string replacedAfter(std::string text, const std::string& after,
                                     const std::string& from, const std::string& to) {
        // If `after` is missing, the inner search gives npos and the outer one, starting there,
        // finds nothing either, so one check covers both. An empty `after` searches from the
        // beginning. The match is not confined to one entry, so `from` has to occur in the entry
        // meant.
        const size_t at = text.find(from, text.find(after));
        EXPECT_NE(at, std::string::npos) << from << " after " << after;
        // On a miss the text comes back unchanged and the failed expectation above names what was
        // not found.
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    }
    // `text` without the entry under `key` and the blank space before it.
    static std::string withoutEntry(std::string text, const std::string& key) {
        // The key is searched as it stands in the file, so a name with special characters would
        // have to be given escaped. The newline and two tabs match the indentation of the tools'
        // format and are erased along with the entry.
        const size_t begin = text.find("\n\t\t<key>" + key + "</key>");
        // The entry is taken to end at the first closing tag, so this works just for entries
        // without a dictionary inside. The 7 below is the length of "</dict>".
        const size_t end = text.find("</dict>", begin);
        EXPECT_NE(end, std::string::npos) << key;
        return end == std::string::npos ? text : text.erase(begin, end + 7 - begin);
    }
    // The fixture after makeTheEdits: only the values edited are new, and the Mug is gone.
    static std::string editedFile() {
        std::string text = fixtureLayout();
        // Replacements follow the number formats of the export, two decimals for a place and four
        // for scale and angle, and integers turn into reals. Values that were not edited keep
        // their old spelling, so the Salt's place stays as the tools wrote it.
        text = replacedAfter(text, "F-Cup", "<integer>200</integer>", "<real>100.26</real>");
        text = replacedAfter(text, "F-Cup", "<integer>300</integer>", "<real>50.50</real>");
        text = replacedAfter(text, "F-Cup", "<real>0.0</real>", "<real>1.5708</real>");
        // The start of the key is enough to find the entry and avoids its escaped characters.
        text = replacedAfter(text, "F-Salt", "<real>1.5</real>", "<real>1.6000</real>");
        return withoutEntry(text, "F-Mug");
    }

    // The tree our reader gives, with plistlib's and libplist's agreement checked.
    engine::Value readWithEveryReader(const std::string& path) {
        // Reads the file with PlistReader, turns the tree into canonical JSON and expects the same
        // JSON from the other readers. Failures are reported without stopping, so the caller still
        // gets a tree to look at.
        const engine::PlistResult ours = engine::PlistReader::readFile(path);
        EXPECT_TRUE(ours.ok()) << ours.error;
        const std::string json = engine::test::canonicalJson(ours.value);
        const auto plistlib = engine::test::plistlibJson({path});
        // Without python3 the test fails instead of passing unchecked, while a missing plistutil
        // below just prints a note.
        if (!plistlib) {
            ADD_FAILURE() << "python3 is needed to check the export with plistlib";
            return ours.value;
        }
        EXPECT_EQ(plistlib->at(path), json) << "plistlib on " << path;
        if (engine::test::haveCommand("plistutil")) {
            // libplist rewrites it as a binary list, which plistlib reads back.
            const std::string binary = path + ".bin";
            // The single quotes keep a path with blanks in one piece for the shell. The output of
            // the tool is dropped, and its exit status is what counts.
            const std::string command =
                "plistutil -i '" + path + "' -o '" + binary + "' -f bin >/dev/null 2>&1";
            EXPECT_EQ(std::system(command.c_str()), 0) << command;
            const auto converted = engine::test::plistlibJson({binary});
            EXPECT_EQ(converted->at(binary), json) << "plistutil on " << path;
        } else {
            std::cout << "plistutil is not installed; only plistlib checked the export\n";
        }
        return ours.value;
    }
};

// The press starts the write, and one more frame brings its result back. No transition may be seen
// in between, since leaving early would hide a failed write.
TEST_F(LevelEditorExportTest, TheSaveButtonWritesTheLayoutByteForByteAndLeavesForTheMainMenu) {
    ASSERT_NE(openEditor(), nullptr);
    makeTheEdits();
    press(kSave);
    // The frame of the press does not wait for the disk: the editor leaves once the write is back.
    EXPECT_TRUE(editor->isSaving());
    EXPECT_THAT(harness->events().eventsOfKind("transition"), ::testing::IsEmpty());
    harness->runFrame();
    EXPECT_FALSE(editor->isSaving());
    EXPECT_EQ(readFile(layoutPath()), editedFile());

    const auto transitions = harness->events().eventsOfKind("transition");
    ASSERT_EQ(transitions.size(), 1u);
    EXPECT_EQ(transitions[0].text("type"), "zoomFlip");
    // Long enough for the transition to end, after which the latest scene event names the main
    // menu.
    harness->advance(1.1);
    EXPECT_EQ(harness->events().eventsOfKind("scene").back().text("name"), "MainMenuScene");
}

// The callbacks are called directly, with no frame between them, so the editor is still saving
// while each one runs.
TEST_F(LevelEditorExportTest, WhileTheLayoutIsBeingWrittenTheEditorTakesNoEditsAndNoSecondSave) {
    ASSERT_NE(openEditor(), nullptr);
    makeTheEdits();
    // The writer is shared and its count keeps running, so the test compares the difference and
    // not the total.
    const uint64_t writesBefore = engine::FileWriter::instance().writesDone();
    editor->menuPlayCallback(nullptr);
    ASSERT_TRUE(editor->isSaving());

    // The frame that asked for the save is not over: nothing of the write has come back yet.
    editor->selectedTag = LevelEditor::kFirstItemTag + 1;  // the Salt
    editor->zoomInItem(nullptr);
    editor->rotateLeft(nullptr);
    editor->nudgeSelectedItem(Vec2(10, 10));
    editor->menuDelItem(nullptr);
    EXPECT_FALSE(editor->undo()) << "the deleted Mug stays deleted";
    editor->menuPlayCallback(nullptr);
    // Scale and place are read in memory before the frame runs. The angle and the deleted Mug are
    // covered by the file comparison further down.
    EXPECT_EQ(item(LevelEditor::kFirstItemTag + 1)->itemScale, 1.6f);
    EXPECT_EQ(item(LevelEditor::kFirstItemTag + 1)->position(), Vec2(480, 320));

    harness->runFrame();
    EXPECT_FALSE(editor->isSaving());
    // Two saves were asked for, but a single write and a single transition may come of them.
    EXPECT_EQ(engine::FileWriter::instance().writesDone() - writesBefore, 1u);
    EXPECT_EQ(readFile(layoutPath()), editedFile());
    EXPECT_EQ(harness->events().eventsOfKind("transition").size(), 1u);
}

TEST_F(LevelEditorExportTest, TheSaveButtonLogsEveryItemInTheLogFormat) {
    ASSERT_NE(openEditor(), nullptr);
    makeTheEdits();
    // Opening the level and editing may log too, so just the lines added from here on are
    // compared.
    const size_t before = logLines().size();
    press(kSave);
    const std::vector<std::string> all = logLines();
    const std::vector<std::string> lines(all.begin() + static_cast<std::ptrdiff_t>(before),
                                         all.end());
    // The full float values are logged, so the Cup's X reads 100.255997, the nearest float to
    // 100.256, where the file has 100.26. The deleted Mug has no line.
    const std::vector<std::string> expected = {
        "<key>F-Cup</key><dict><key>ItemName</key><string>Cup</string><key>Item "
        "Code</key><string>XYZ</string><key>X</key><real> 100.255997</real><key>Y</key><real>"
        "50.500000</real><key>Scale</key><real>1.000000</real></dict>",
        "<key>F-Salt & Pepper <big></key><dict><key>ItemName</key><string>Salt & Pepper "
        "<big></string><key>Item Code</key><string>XYZ</string><key>X</key><real> "
        "480.000000</real><key>Y</key><real>320.000000</real><key>Scale</key><real>1.600000"
        "</real></dict>",
        "<key>F-Lamp</key><dict><key>ItemName</key><string>Lamp</string><key>Item "
        "Code</key><string>XYZ</string><key>X</key><real> 700.000000</real><key>Y</key><real>"
        "450.000000</real><key>Scale</key><real>0.800000</real></dict>",
    };
    // Guards the slice of three below, which would run past the end of a shorter log. Further
    // lines after the items are allowed.
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3), expected);
}

TEST_F(LevelEditorExportTest, EveryReaderReadsTheExportAndTheLoaderPutsEachItemBack) {
    ASSERT_NE(openEditor(), nullptr);
    makeTheEdits();
    tapAt(Vec2(700, 450));
    // The tap selected the Lamp, so the key moves it and the export also has an item placed by
    // keyboard.
    pressKey(engine::KeyPress(engine::KeyCode::Left, engine::KeyPress::kShift));
    // Copies of the values, because the items are loaded again further down and the comparison
    // needs the state from before.
    struct Left {
        std::string key, name;
        Vec2 position;
        float scale, angle;
    };
    std::vector<Left> left;
    for (const Item* i : gm->selectedLevel.itemList) {
        left.push_back({i->frameName, i->itemName, i->position(), i->itemScale, i->itemAngle});
    }
    ASSERT_EQ(left.size(), 3u);
    ASSERT_TRUE(saveAndWait(editor));

    const engine::Value tree = readWithEveryReader(layoutPath());
    const engine::Value* objects = tree.asDictionary().find("objects");
    ASSERT_TRUE(objects && objects->isDictionary());
    EXPECT_EQ(objects->asDictionary().size(), 3u);
    // Found under the plain name, which shows that the reader undid the escaping of the key.
    const engine::Value* salt = objects->asDictionary().find("F-Salt & Pepper <big>");
    ASSERT_TRUE(salt && salt->isDictionary());
    EXPECT_EQ(salt->asDictionary().find("ItemName")->asString(), "Salt & Pepper <big>");

    // The next load of the level places every item within one unit of where it was left.
    gm->LoadLevelItems();
    // Holds a counted reference to each loaded item for as long as they are compared.
    std::vector<engine::RefPtr<Item>> keep(gm->selectedLevel.itemList.begin(),
                                           gm->selectedLevel.itemList.end());
    ASSERT_EQ(keep.size(), left.size());
    // Compared by index, so the order of the items has to survive the save and the load as well.
    for (size_t i = 0; i < left.size(); ++i) {
        const Item* loaded = keep[i].get();
        EXPECT_EQ(loaded->frameName, left[i].key);
        EXPECT_EQ(loaded->itemName, left[i].name);
        EXPECT_LT(std::fabs(loaded->positionX() - left[i].position.x), 1.0f) << left[i].key;
        EXPECT_LT(std::fabs(loaded->positionY() - left[i].position.y), 1.0f) << left[i].key;
        // Four decimals are off by at most half of the last digit, 0.00005. The right angle
        // 1.570796 is stored as 1.5708, which is well within that.
        EXPECT_NEAR(loaded->itemScale, left[i].scale, 5e-5) << left[i].key;
        EXPECT_NEAR(loaded->itemAngle, left[i].angle, 5e-5) << left[i].key;
    }
}

TEST_F(LevelEditorExportTest, EveryReaderReadsNamesWithEveryXmlSpecialCharacterAsTheyWere) {
    // The last entry holds text that already looks escaped. Its key has to be written as
    // F-&amp;amp; to read back as F-&amp; and not as F-&.
    const std::vector<ItemLayoutExport::Entry> entries = {
        {"F-Salt & Pepper <big>", "Salt & Pepper <big>", 1, 2, 1, 0},
        {"F-\"Q\" 'a' > b", "\"Q\" & 'a' > b", 3, 4, 0.5f, -1},
        {"F-&amp;", "&lt;already&gt;", 5, 6, 2, 3.1416f}};
    bool written = false;
    std::string problem;
    ItemLayoutExport::write("levels/specials.plist", ItemLayoutExport::documentText(entries),
                            [&](bool ok, const std::string& why) {
                                written = ok;
                                problem = why;
                            });
    // The callback fills two local variables by reference, so the write has to finish before they
    // are checked and before they go out of scope.
    engine::FileWriter::instance().finishAll();
    ASSERT_TRUE(written) << problem;
    const engine::Value tree = readWithEveryReader(layoutPath("levels/specials.plist"));
    const engine::Value* objects = tree.asDictionary().find("objects");
    ASSERT_TRUE(objects && objects->isDictionary());
    ASSERT_EQ(objects->asDictionary().size(), entries.size());
    for (const auto& e : entries) {
        const engine::Value* read = objects->asDictionary().find(e.key);
        ASSERT_TRUE(read && read->isDictionary()) << e.key;
        EXPECT_EQ(read->asDictionary().find("ItemName")->asString(), e.name);
    }
}

// The file is read before the editor opens it, and a save with nothing to write must give back the
// same bytes, with an empty dictionary and not a missing one.
TEST_F(LevelEditorExportTest, ALevelWithoutItemsKeepsItsEmptyObjectsDictionary) {
    const std::string path = layoutPath("levels/empty/layout.plist");
    const std::string before = readFile(path);
    ASSERT_NE(openEditor(1), nullptr);
    pressSaveAndLetItLand();
    EXPECT_EQ(readFile(path), before);
    const engine::Value tree = readWithEveryReader(path);
    const engine::Value* objects = tree.asDictionary().find("objects");
    ASSERT_TRUE(objects && objects->isDictionary());
    EXPECT_EQ(objects->asDictionary().size(), 0u);
}

// With no old file there is no text to keep, so the whole document has the export's own format.
// The places are random, so the expected text is built from the items the editor holds, before the
// save.
TEST_F(LevelEditorExportTest, ANewLayoutIsWrittenWholeInTheLayoutFormat) {
    std::filesystem::remove(layoutPath());
    ASSERT_NE(openEditor(), nullptr);
    std::vector<ItemLayoutExport::Entry> placed;
    for (const Item* i : gm->selectedLevel.itemList)
        placed.push_back(ItemLayoutExport::entryFor(*i));
    ASSERT_EQ(placed.size(), 4u) << "the find sheet's pictures, at random";
    pressSaveAndLetItLand();
    EXPECT_EQ(readFile(layoutPath()), ItemLayoutExport::documentText(placed));
}

// Bytes put into the bench layout before the editor opens it: `text` goes just before the first
// `before` (after the first `within`, when given).
struct Insertion {
    // Null searches from the beginning of the layout.
    const char* within;
    const char* before;
    const char* text;
};

// Insertions are applied in order, each to the result of the one before. Two with the same anchor
// end up in the order given, because the later one lands directly before the anchor: kVersion
// followed by kHistory puts Version first.
std::string withInsertions(std::string layout, const std::vector<Insertion>& insertions) {
    for (const Insertion& insertion : insertions) {
        const size_t from = insertion.within ? layout.find(insertion.within) : 0;
        const size_t at = layout.find(insertion.before, from);
        // A missing `within` also ends here, since the search then starts at npos and finds
        // nothing.
        EXPECT_NE(at, std::string::npos) << insertion.before;
        if (at != std::string::npos)
            layout.insert(at, insertion.text);
    }
    return layout;
}

// Keys the loader does not read, each case put in an entry the editor changes (the Lamp), in
// one it leaves alone (the Cup) or beside "objects".
const Insertion kLampNote{
    "F-Lamp", "\t\t\t<key>X</key>",
    "\t\t\t<key>Note</key>\n\t\t\t<string>keep clear of the shelf</string>\n"};
// Sits in an entry that is not edited and has a value that is neither text nor a number.
const Insertion kCupFlag{"F-Cup", "\t\t\t<key>X</key>", "\t\t\t<key>Hidden</key>\n\t\t\t<true/>\n"};
const Insertion kComment{nullptr, "\t<key>objects</key>",
                         "\t<key>Comment</key>\n\t<string>laid out by hand</string>\n"};
const Insertion kVersion{nullptr, "</dict>\n</plist>",
                         "\t<key>Version</key>\n\t<integer>3</integer>\n"};
// A code of another type and value than the XYZ the export writes. Moving the Lamp must not
// replace it.
const Insertion kLampCode{"F-Lamp", "\t\t\t<key>X</key>",
                          "\t\t\t<key>Item Code</key>\n\t\t\t<integer>7</integer>\n"};
// The same for an item that is left alone.
const Insertion kCupCode{"F-Cup", "\t\t\t<key>X</key>",
                         "\t\t\t<key>Item Code</key>\n\t\t\t<string>ABC</string>\n"};
// Goes away together with the Mug, while notes in other entries stay.
const Insertion kMugNote{"F-Mug", "\t\t\t<key>X</key>",
                         "\t\t\t<key>Note</key>\n\t\t\t<string>under the cup</string>\n"};
// Covers nested dictionaries, arrays, booleans, dates and data. It stands before the Lamp's X, so
// the first closing tag after the key is not the end of the entry, and an edit that took it for
// the end would miss the place.
const Insertion kLampNested{
    "F-Lamp", "\t\t\t<key>X</key>",
    "\t\t\t<key>Meta</key>\n\t\t\t<dict>\n\t\t\t\t<key>Tags</key>\n\t\t\t\t<array>\n"
    "\t\t\t\t\t<string>light</string>\n\t\t\t\t\t<integer>2</integer>\n\t\t\t\t\t<dict/>\n"
    "\t\t\t\t\t<array><false/><real>-0.5</real></array>\n\t\t\t\t</array>\n"
    "\t\t\t\t<key>When</key>\n\t\t\t\t<date>2026-12-01T10:00:00Z</date>\n"
    "\t\t\t\t<key>Blob</key>\n\t\t\t\t<data>AAEC/w==</data>\n\t\t\t</dict>\n"};
// Comes after "objects", where a dictionary inside an array must not be taken for another item.
const Insertion kHistory{
    nullptr, "</dict>\n</plist>",
    "\t<key>History</key>\n\t<array>\n\t\t<dict><key>By</key><string>Ann</string></dict>\n"
    "\t</array>\n"};
// A reader resolves the character reference, the comment and the CDATA section, so writing the
// parsed values out again would change these bytes. The test passes just when the original text is
// kept.
const Insertion kLampSpecials{
    "F-Lamp", "\t\t\t<key>X</key>",
    "\t\t\t<key>Note &amp; &lt;draft&gt;</key>\n\t\t\t<string>Caf\u00e9 \u201e\u03a9\u201c "
    "\u65e5\u672c &amp; &lt;b&gt; &quot;q&quot; &apos;a&apos; &#x1F600;</string>\n"
    "\t\t\t<!-- moved by hand -->\n\t\t\t<key>Raw</key><string><![CDATA[a < b & c]]></string>\n"};
// Multi-byte characters ahead of "objects" shift what follows, so positions counted in characters
// instead of bytes would put the edit in the wrong place.
const Insertion kTopSpecials{
    nullptr, "\t<key>objects</key>",
    "\t<key>Kommentar</key>\n\t<string>Gr\u00f6\u00dfe &gt; 3 &amp;&amp; \u2264 5</string>\n"};

// One change made in the editor over a layout with keys the loader does not read.
struct KeptKeysCase {
    const char* name;
    std::vector<Insertion> insertions;
    bool deleteTheMug;  // otherwise the Lamp is moved to (650, 500)
};

void PrintTo(const KeptKeysCase& c, std::ostream* out) {
    *out << c.name;
}

// Inherits the editor helpers and adds the parameter through WithParamInterface, because the
// fixture already derives from a GoogleTest class.
class LevelEditorKeptKeysTest : public LevelEditorExportTest,
                                public ::testing::WithParamInterface<KeptKeysCase> {};

TEST_P(LevelEditorKeptKeysTest, ASaveWritesOnlyTheChangeAndKeepsEveryOtherByte) {
    const KeptKeysCase& c = GetParam();
    const std::string layout = withInsertions(fixtureLayout(), c.insertions);
    // Has to be in place before the editor opens, since the level is read then.
    std::ofstream(layoutPath(), std::ios::binary | std::ios::trunc) << layout;
    ASSERT_NE(openEditor(), nullptr);
    // The added keys must neither hide an entry nor appear as an item of their own.
    EXPECT_EQ(gm->selectedLevel.itemList.size(), 4u) << "every entry is an item";
    std::string expected;
    if (c.deleteTheMug) {
        tapAt(Vec2(250, 300));
        press(kDelete);
        expected = withoutEntry(layout, "F-Mug");
    } else {
        dragFromTo(Vec2(700, 450), Vec2(650, 500));
        // The old values are integers, and the edited ones are written as reals with two decimals.
        // Only these two elements differ from the layout that was opened.
        expected = replacedAfter(layout, "F-Lamp", "<integer>700</integer>", "<real>650.00</real>");
        expected =
            replacedAfter(expected, "F-Lamp", "<integer>450</integer>", "<real>500.00</real>");
    }
    pressSaveAndLetItLand();
    ASSERT_FALSE(harness->events().eventsOfKind("transition").empty()) << "the save is done";
    EXPECT_EQ(readFile(layoutPath()), expected);
    // The byte comparison does not tell whether the result still parses, so the readers check that
    // too.
    readWithEveryReader(layoutPath());
}

// The case that deletes the Mug also has notes in the Lamp and the Cup, so it shows that removing
// one entry takes its own keys and no others.
INSTANTIATE_TEST_SUITE_P(
    Layouts, LevelEditorKeptKeysTest,
    ::testing::Values(
        KeptKeysCase{"AnUnknownKeyInAnEntry", {kLampNote, kCupFlag}, false},
        KeptKeysCase{"KeysBesideObjects", {kComment, kVersion}, false},
        KeptKeysCase{"AKeptItemCode", {kLampCode, kCupCode}, false},
        KeptKeysCase{"ADeletedItemWithAnUnknownKey", {kMugNote, kLampNote, kCupCode}, true},
        KeptKeysCase{"NestedDictionaryAndArrayValues", {kLampNested, kHistory}, false},
        KeptKeysCase{"NonAsciiAndXmlSpecialCharacters", {kLampSpecials, kTopSpecials}, false}),
    testsupport::CaseName());

// A layout the editor saves with no change: `arrange` puts it in place, opens the editor on it
// and gives the layout's path.
struct UnchangedCase {
    const char* name;
    // A function and not a finished path, because the parameters are made before a test runs and
    // its folder exists.
    std::function<std::string(LevelEditorExportTest&)> arrange;
};

void PrintTo(const UnchangedCase& c, std::ostream* out) {
    *out << c.name;
}

class LevelEditorUnchangedLayoutTest : public LevelEditorExportTest,
                                       public ::testing::WithParamInterface<UnchangedCase> {};

TEST_P(LevelEditorUnchangedLayoutTest, KeepsExactlyTheSameBytes) {
    const std::string path = GetParam().arrange(*this);
    ASSERT_NE(editor, nullptr);
    // A layout that failed to load would give no items and could pass without testing anything, so
    // this is ruled out first.
    ASSERT_FALSE(gm->selectedLevel.itemList.empty());
    const std::string before = readFile(path);
    pressSaveAndLetItLand();
    // Unchanged bytes would also be the result of a save that never happened. The transition shows
    // that the write came back.
    ASSERT_FALSE(harness->events().eventsOfKind("transition").empty()) << "the save is done";
    EXPECT_EQ(readFile(path), before);
}

// Writes the layout over the bench file and then opens the editor, in that order, so the editor
// reads the new text.
std::string openOnTheBench(LevelEditorExportTest& t, const std::string& layout) {
    std::ofstream(t.layoutPath(), std::ios::binary | std::ios::trunc) << layout;
    t.openEditor();
    return t.layoutPath();
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, LevelEditorUnchangedLayoutTest,
    ::testing::Values(
        UnchangedCase{"TheToolsFormat",
                      [](LevelEditorExportTest& test) {
                          return openOnTheBench(test, LevelEditorExportTest::fixtureLayout());
                      }},
        UnchangedCase{"AHandEditedLayoutWithExtraKeys",
                      [](LevelEditorExportTest& test) {
                          // The hardest mix for a save without edits: nested values, special
                          // characters and keys on both sides of "objects", none of which may be
                          // rewritten.
                          return openOnTheBench(
                              test, withInsertions(LevelEditorExportTest::fixtureLayout(),
                                                   {kLampNested, kLampSpecials, kCupCode, kMugNote,
                                                    kComment, kTopSpecials, kVersion, kHistory}));
                      }},
        UnchangedCase{"ALayoutTheEditorWrote",
                      [](LevelEditorExportTest& test) {
                          // The values have fractions and a negative angle, so the numbers must be
                          // kept or come out in the same spelling after being read as floats.
                          return openOnTheBench(
                              test, ItemLayoutExport::documentText(
                                        {{"F-Cup", "Cup", 200, 300, 1, 0},
                                         {"F-Salt & Pepper <big>", "Salt & Pepper <big>", 480.5f,
                                          320.25f, 1.5f, 0.5f},
                                         {"F-Lamp", "Lamp", 700, 450, 0.8f, -0.25f}}));
                      }},
        UnchangedCase{"AShippedLevel",
                      [](LevelEditorExportTest& test) {
                          namespace fs = std::filesystem;
                          const std::string folder = test.root + "/levels/attic";
                          fs::create_directories(folder);
                          // Copied into the folder of the test, so the save does not touch the
                          // file in the source tree.
                          fs::copy_file(std::string(GLIMMER_SOURCE_DIR) +
                                            "/Resources/levels/attic/layout.plist",
                                        folder + "/layout.plist");
                          Level attic;
                          attic.levelName = "Attic";
                          attic.backgroundName = "levels/attic/background.jpg";
                          attic.originalItemsFile = "levels/attic/list.plist";
                          attic.findItemsFile = "levels/attic/find.plist";
                          attic.coordinatesFile = "levels/attic/layout.plist";
                          // The level has to be selected before the editor opens, as the next call
                          // works on the selected one.
                          test.gm->SetSelectedLevel(attic);
                          test.openEditorOnTheSelectedLevel();
                          EXPECT_EQ(test.gm->layoutReport.summary(), "") << "every entry is read";
                          return folder + "/layout.plist";
                      }}),
    testsupport::CaseName());

TEST_F(LevelEditorExportTest, ALayoutWhoseTextCannotBeFollowedIsWrittenAnewWithEveryValue) {
    // A key given as a CDATA section reads as any other key, but its entry cannot be found by
    // its text.
    std::string layout = withInsertions(fixtureLayout(), {kLampNote, kComment});
    // The empty `after` makes the search start at the beginning of the layout.
    layout = replacedAfter(layout, "", "<key>F-Cup</key>", "<key><![CDATA[F-Cup]]></key>");
    std::ofstream(layoutPath(), std::ios::binary | std::ios::trunc) << layout;
    // The tree from before the save is the reference for the values, since the text itself is
    // allowed to change here.
    const engine::PlistResult before = engine::PlistReader::parse(layout, "layout");
    ASSERT_TRUE(before.ok()) << before.error;
    ASSERT_NE(openEditor(), nullptr);
    dragFromTo(Vec2(700, 450), Vec2(650, 500));
    pressSaveAndLetItLand();
    ASSERT_FALSE(harness->events().eventsOfKind("transition").empty()) << "the save is done";
    EXPECT_TRUE(logged("it is written anew with every key and value it holds"));

    const engine::Value after = readWithEveryReader(layoutPath());
    const engine::ValueDict& top = before.value.asDictionary();
    ASSERT_TRUE(after.isDictionary());
    EXPECT_EQ(after.asDictionary().keys(), top.keys());
    // A missing key is compared as an empty value, so the lookup never follows a null pointer.
    EXPECT_EQ(after["Comment"], top.find("Comment") ? *top.find("Comment") : engine::Value());
    EXPECT_EQ(after["objects"].asDictionary().keys(),
              before.value["objects"].asDictionary().keys());
    for (const char* key : {"F-Cup", "F-Salt & Pepper <big>", "F-Mug"})
        EXPECT_EQ(after["objects"][key], before.value["objects"][key]) << key << " is unchanged";
    // The expected Lamp is a copy of the old entry with two values replaced, so its added note and
    // its other keys have to come through the rewrite as well.
    engine::ValueDict lamp = before.value["objects"]["F-Lamp"].asDictionary();
    lamp.set("X", engine::Value(650.0));
    lamp.set("Y", engine::Value(500.0));
    EXPECT_EQ(after["objects"]["F-Lamp"], engine::Value(lamp)) << "only the Lamp's place is new";
}

}  // namespace
