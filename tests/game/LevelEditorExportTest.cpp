#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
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

namespace {

using engine::Vec2;
using testsupport::LevelEditorFixture;

const std::string kPrologue =
    "<?xml version = \"1.0\" encoding = \"UTF-8\" ?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version = \"1.0\">\n<dict>\n<key>objects</key>\n<dict>";
const std::string kClosing = "\n</dict></dict></plist>";

std::string entry(const std::string& key, const std::string& name, const std::string& x,
                  const std::string& y, const std::string& scale, const std::string& angle) {
    return "\n<key>" + key + "</key><dict><key>ItemName</key><string>" + name +
           "</string><key>Item Code</key><string>XYZ</string><key>X</key><real>" + x +
           "</real><key>Y</key><real>" + y + "</real><key>Scale</key><real>" + scale +
           "</real><key>Angle</key><real>" + angle + "</real></dict>";
}

// The text of single entries: decimals, signs and the five XML special characters.
struct EntryCase {
    ItemLayoutExport::Entry entry;
    std::string text;
};

void PrintTo(const EntryCase& c, std::ostream* out) {
    *out << c.entry.key;
}

class ItemLayoutEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(ItemLayoutEntryTest, IsWrittenOnALineOfItsOwnInTheLayoutFormat) {
    EXPECT_EQ(ItemLayoutExport::documentText({GetParam().entry}),
              kPrologue + GetParam().text + kClosing);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ItemLayoutEntryTest,
    ::testing::Values(
        EntryCase{{"F-Cup", "Cup", 100.256f, 50.5f, 1.0f, 0.0f},
                  entry("F-Cup", "Cup", "100.26", "50.50", "1.0000", "0.0000")},
        EntryCase{{"F-Cup", "Cup", 200, 300, 0.33333f, 1.5707964f},
                  entry("F-Cup", "Cup", "200.00", "300.00", "0.3333", "1.5708")},
        EntryCase{{"F-Cup", "Cup", -12.5f, 0.004f, -0.1f, -0.25f},
                  entry("F-Cup", "Cup", "-12.50", "0.00", "-0.1000", "-0.2500")},
        EntryCase{{"F-Salt & Pepper <big>", "Salt & Pepper <big>", 1, 2, 1, 0},
                  entry("F-Salt &amp; Pepper &lt;big&gt;", "Salt &amp; Pepper &lt;big&gt;", "1.00",
                        "2.00", "1.0000", "0.0000")},
        EntryCase{{"F-\"Q\" 'a'>", "\"Q\" & 'a'", 1, 2, 1, 0},
                  entry("F-&quot;Q&quot; &apos;a&apos;&gt;", "&quot;Q&quot; &amp; &apos;a&apos;",
                        "1.00", "2.00", "1.0000", "0.0000")}));

TEST(ItemLayoutExportTest, WithoutItemsThePrologueIsFollowedByTheClosing) {
    EXPECT_EQ(ItemLayoutExport::documentText({}), kPrologue + kClosing);
}

TEST(ItemLayoutExportTest, TheLogLineHasSixDecimalsABlankBeforeXAndNoAngle) {
    EXPECT_EQ(ItemLayoutExport::logLine(
                  {"F-Salt & Pepper <big>", "Salt & Pepper <big>", 100.25f, 50.5f, 1.5f, 0.5f}),
              "<key>F-Salt & Pepper <big></key><dict><key>ItemName</key><string>Salt & Pepper "
              "<big></string><key>Item Code</key><string>XYZ</string><key>X</key><real> "
              "100.250000</real><key>Y</key><real>50.500000</real><key>Scale</key><real>1.500000"
              "</real></dict>");
}

class LevelEditorExportTest : public LevelEditorFixture {
protected:
    // The edits behind the expected file below: the Cup dragged to (100.256,
    // 50.5) and turned to a right angle, the Salt scaled up once, the Lamp left
    // alone and the Mug deleted.
    void makeTheEdits() {
        dragFromTo(Vec2(190, 290), Vec2(100.256f, 50.5f));
        press(kRotateRight, 18);
        tapAt(Vec2(480, 320));
        press(kZoomIn);
        tapAt(Vec2(250, 300));
        press(kDelete);
    }
    static std::string editedFile() {
        return kPrologue + entry("F-Cup", "Cup", "100.26", "50.50", "1.0000", "1.5708") +
               entry("F-Salt &amp; Pepper &lt;big&gt;", "Salt &amp; Pepper &lt;big&gt;", "480.00",
                     "320.00", "1.6000", "0.5000") +
               entry("F-Lamp", "Lamp", "700.00", "450.00", "0.8000", "-0.2500") + kClosing;
    }

    // The tree our reader gives, with plistlib's and libplist's agreement checked.
    engine::Value readWithEveryReader(const std::string& path) {
        const engine::PlistResult ours = engine::PlistReader::readFile(path);
        EXPECT_TRUE(ours.ok()) << ours.error;
        const std::string json = engine::test::canonicalJson(ours.value);
        const auto plistlib = engine::test::plistlibJson({path});
        if (!plistlib) {
            ADD_FAILURE() << "python3 is needed to check the export with plistlib";
            return ours.value;
        }
        EXPECT_EQ(plistlib->at(path), json) << "plistlib on " << path;
        if (engine::test::haveCommand("plistutil")) {
            // libplist rewrites it as a binary list, which plistlib reads back.
            const std::string binary = path + ".bin";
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

TEST_F(LevelEditorExportTest, TheSaveButtonWritesTheLayoutByteForByteAndLeavesForTheMainMenu) {
    ASSERT_NE(openEditor(), nullptr);
    makeTheEdits();
    press(kSave);
    // The frame of the press does not wait for the disk: the editor leaves once the write is back.
    EXPECT_TRUE(editor->isSaving());
    EXPECT_TRUE(harness->events().eventsOfKind("transition").empty());
    harness->runFrame();
    EXPECT_FALSE(editor->isSaving());
    EXPECT_EQ(readFile(layoutPath()), editedFile());

    const auto transitions = harness->events().eventsOfKind("transition");
    ASSERT_EQ(transitions.size(), 1u);
    EXPECT_EQ(transitions[0].text("type"), "zoomFlip");
    harness->advance(1.1);
    EXPECT_EQ(harness->events().eventsOfKind("scene").back().text("name"), "MainMenuScene");
}

TEST_F(LevelEditorExportTest, WhileTheLayoutIsBeingWrittenTheEditorTakesNoEditsAndNoSecondSave) {
    ASSERT_NE(openEditor(), nullptr);
    makeTheEdits();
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
    EXPECT_EQ(item(LevelEditor::kFirstItemTag + 1)->itemScale, 1.6f);
    EXPECT_EQ(item(LevelEditor::kFirstItemTag + 1)->position(), Vec2(480, 320));

    harness->runFrame();
    EXPECT_FALSE(editor->isSaving());
    EXPECT_EQ(engine::FileWriter::instance().writesDone() - writesBefore, 1u);
    EXPECT_EQ(readFile(layoutPath()), editedFile());
    EXPECT_EQ(harness->events().eventsOfKind("transition").size(), 1u);
}

TEST_F(LevelEditorExportTest, TheSaveButtonLogsEveryItemInTheLogFormat) {
    ASSERT_NE(openEditor(), nullptr);
    makeTheEdits();
    const size_t before = logLines().size();
    press(kSave);
    const std::vector<std::string> all = logLines();
    const std::vector<std::string> lines(all.begin() + static_cast<std::ptrdiff_t>(before),
                                         all.end());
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
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3), expected);
}

TEST_F(LevelEditorExportTest, EveryReaderReadsTheExportAndTheLoaderPutsEachItemBack) {
    ASSERT_NE(openEditor(), nullptr);
    makeTheEdits();
    tapAt(Vec2(700, 450));
    pressKey(engine::KeyPress(engine::KeyCode::Left, engine::KeyPress::kShift));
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
    const engine::Value* salt = objects->asDictionary().find("F-Salt & Pepper <big>");
    ASSERT_TRUE(salt && salt->isDictionary());
    EXPECT_EQ(salt->asDictionary().find("ItemName")->asString(), "Salt & Pepper <big>");

    // The next load of the level places every item within one unit of where it was left.
    gm->LoadLevelItems();
    std::vector<engine::RefPtr<Item>> keep(gm->selectedLevel.itemList.begin(),
                                           gm->selectedLevel.itemList.end());
    ASSERT_EQ(keep.size(), left.size());
    for (size_t i = 0; i < left.size(); ++i) {
        const Item* loaded = keep[i].get();
        EXPECT_EQ(loaded->frameName, left[i].key);
        EXPECT_EQ(loaded->itemName, left[i].name);
        EXPECT_LT(std::fabs(loaded->positionX() - left[i].position.x), 1.0f) << left[i].key;
        EXPECT_LT(std::fabs(loaded->positionY() - left[i].position.y), 1.0f) << left[i].key;
        EXPECT_NEAR(loaded->itemScale, left[i].scale, 5e-5) << left[i].key;
        EXPECT_NEAR(loaded->itemAngle, left[i].angle, 5e-5) << left[i].key;
    }
}

TEST_F(LevelEditorExportTest, EveryReaderReadsNamesWithEveryXmlSpecialCharacterAsTheyWere) {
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

TEST_F(LevelEditorExportTest, ALevelWithoutItemsExportsAnEmptyObjectsDictionary) {
    ASSERT_NE(openEditor(1), nullptr);
    pressSaveAndLetItLand();
    const std::string path = layoutPath("levels/empty/layout.plist");
    EXPECT_EQ(readFile(path), kPrologue + kClosing);
    const engine::Value tree = readWithEveryReader(path);
    const engine::Value* objects = tree.asDictionary().find("objects");
    ASSERT_TRUE(objects && objects->isDictionary());
    EXPECT_EQ(objects->asDictionary().size(), 0u);
}

TEST_F(LevelEditorExportTest, AnItemNeverTouchedIsWrittenWithTheValuesItWasLoadedWith) {
    ASSERT_NE(openEditor(), nullptr);
    ASSERT_TRUE(saveAndWait(editor));
    EXPECT_EQ(readFile(layoutPath()),
              kPrologue + entry("F-Cup", "Cup", "200.00", "300.00", "1.0000", "0.0000") +
                  entry("F-Salt &amp; Pepper &lt;big&gt;", "Salt &amp; Pepper &lt;big&gt;",
                        "480.00", "320.00", "1.5000", "0.5000") +
                  entry("F-Lamp", "Lamp", "700.00", "450.00", "0.8000", "-0.2500") +
                  entry("F-Mug", "Mug", "230.00", "300.00", "1.0000", "0.0000") + kClosing);
}

}  // namespace
