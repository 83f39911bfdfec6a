// The desktop binary opened on the level editor with --editor and driven by a
// script, as a designer's session would run headless: pick, drop, scale,
// turn, delete, undo and redo, nudge, save; in a window of the design size and
// in one of twice it, which shows the 2x art set: the layout saved is the same.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/CaseName.h"
#include "tests/support/FileText.h"

namespace {

namespace fs = std::filesystem;

using testsupport::readFile;

// A resource folder made of the editor fixture and the editor's button pictures.
class EditorScenarioTest : public ::testing::Test {
protected:
    // Each test works on a copy in a folder of its own, because saving in the editor rewrites the
    // layout file in the resource folder. The fixture in the source tree stays as it was, and one
    // window size cannot see what another saved.
    void SetUp() override {
        // mkdtemp writes the unique name over the six X in place, so the template must be a
        // modifiable string; `work` is taken from it afterwards.
        std::string folder = (fs::temp_directory_path() / "glimmer-editor-run-XXXXXX").string();
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        work = folder;
        resources = work / "resources";
        fs::copy(fs::path(GLIMMER_FIXTURES_DIR) / "editor", resources, fs::copy_options::recursive);
        for (const char* picture : {"save.png", "ZoomIn.png", "ZoomOut.png", "RotateLeft.png",
                                    "RotateRight.png", "del.png"}) {
            // The empty name stands for the base set, whose pictures lie directly in the resource
            // folder.
            for (const char* set : {"", "2x/"}) {
                const fs::path from = fs::path(GLIMMER_SOURCE_DIR) / "Resources" / set / picture;
                fs::create_directories(resources / set);
                // A picture that one of the sets lacks is skipped rather than failing the copy.
                if (fs::exists(from))
                    fs::copy_file(from, resources / set / picture);
            }
        }
        // The game is expected beside the test binary, found through the running process's own
        // link, so the working directory does not matter.
        game = fs::read_symlink("/proc/self/exe").parent_path() / "glimmerfind";
        ASSERT_TRUE(fs::exists(game)) << game;
    }
    void TearDown() override {
        // The error_code overload reports a failed removal without throwing, so cleaning up cannot
        // turn into a test failure.
        std::error_code ignored;
        fs::remove_all(work, ignored);
    }

    // Runs the game headless with `arguments` on `script`; returns its exit code.
    int run(const std::string& arguments, const std::string& script) {
        // The temporary stream is closed at the end of this statement, so the script is complete
        // on disk before the game starts.
        std::ofstream(work / "script.txt") << script;
        // The paths are quoted for the shell, while `arguments` goes in bare so that it splits
        // into separate options. The error output goes to a file, which is emptied at each run and
        // so holds the messages of the latest one.
        std::string command = "'";
        command += game.string() + "' --headless " + arguments + " --script '" +
                   (work / "script.txt").string() + "' --out '" + (work / "out").string() +
                   "' --data-dir '" + (work / "data").string() + "' --resources '" +
                   resources.string() + "' 2>'" + (work / "stderr").string() + "'";
        const int status = std::system(command.c_str());
        // system() returns a wait status, not the exit code itself. A run ended by a signal gives
        // -1, which no exit code can equal, as those lie between 0 and 255.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::vector<std::string> eventLines() const {
        std::vector<std::string> lines;
        std::istringstream in(readFile(work / "out" / "events.jsonl"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // Matches raw text, so a searched part must have the key order and spacing of the written
    // line.
    bool hasEvent(const std::string& part) const {
        for (const std::string& line : eventLines()) {
            if (line.find(part) != std::string::npos)
                return true;
        }
        return false;
    }

    fs::path work, resources, game;
};

// `size` is passed as it stands after --frame.
struct EditorWindowCase {
    const char* name;
    const char* size;
};

const EditorWindowCase kEditorWindows[] = {{"design size window", "960x640"},
                                           {"double window with the 2x set", "1920x1280"}};

class EditorWindowTest : public EditorScenarioTest,
                         public ::testing::WithParamInterface<EditorWindowCase> {};

// The same script, with the same points, must give the same file in both windows, so points are in
// design units whatever the window's size. In the saved file a moved item gets new numbers: the
// Lamp goes from 700, 450 by 1 to the left and 10 up, to 699.00 and 460.00. What was not touched
// keeps its spelling, like the Salt's integer X and Y beside its new scale and angle.
TEST_P(EditorWindowTest, AScriptedSessionEditsTheLevelAndSavesItsLayoutInDesignUnits) {
    // Buttons, by their centre: delete 496, rotate right 580, rotate left 664,
    // save 748, zoom out 832, zoom in 916.
    const std::string script =
        "wait 0.2\n"
        "screenshot editor-open\n"
        "press 190 290\n"    // the Cup, clear of the Mug over it
        "release 100 120\n"  // dropped low on the left
        "tap 480 320\n"      // the Salt
        "tap 916 80\n"       // zoom in
        "tap 580 80\n"       // rotate right, three times
        "tap 580 80\n"
        "tap 580 80\n"
        "screenshot editor-salt-scaled-turned\n"
        "tap 250 300\n"  // the Mug
        "tap 496 80\n"   // delete
        "state\n"
        "key ctrl+z\n"  // the Mug comes back
        "state\n"
        "key ctrl+shift+z\n"  // and goes again
        "tap 700 450\n"       // the Lamp
        "key left\n"
        "key shift+up\n"
        "screenshot editor-before-save\n"
        "tap 748 80\n"  // save
        "wait 1.2\n"
        "state\n";
    ASSERT_EQ(run(std::string("--editor 0 0 --frame ") + GetParam().size, script), 0)
        << readFile(work / "stderr");

    const std::vector<std::string> events = eventLines();
    ASSERT_FALSE(events.empty());
    std::vector<std::string> scenes;
    for (const std::string& line : events) {
        if (line.find(R"("kind":"scene")") != std::string::npos)
            scenes.push_back(line);
    }
    // Two scenes in all: the editor at the start and the main menu after the save. The second is
    // matched by name alone, which leaves its time open.
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0], R"({"t":0,"kind":"scene","name":"LevelEditor"})")
        << "the editor opens instead of the splash";
    EXPECT_NE(scenes[1].find(R"("name":"MainMenuScene")"), std::string::npos) << scenes[1];
    // The Cup, tag 2000, is logged at the point where it was dropped. The Lamp, tag 2002, is
    // logged at 700, 450, before the keys nudge it.
    EXPECT_TRUE(hasEvent(R"("text":"Tag: 2000 Pos: 100.000000,120.000000")"));
    EXPECT_TRUE(hasEvent(R"("text":"Tag: 2002 Pos: 700.000000,450.000000")"));
    std::vector<std::string> itemCounts;
    for (const std::string& line : events) {
        const auto at = line.find("\"items\":");
        if (line.find("\"kind\":\"state\"") != std::string::npos && at != std::string::npos) {
            // The 8 is the length of "items": with its quotes and colon, so the text from there to
            // the next comma or brace is the number alone.
            itemCounts.push_back(line.substr(at + 8, line.find_first_of(",}", at) - at - 8));
        }
    }
    // Three items after the delete, four after the undo, three after the redo. The script asks for
    // a fourth state after the save, but that one must add no item count, as the editor has been
    // left.
    EXPECT_EQ(itemCounts, (std::vector<std::string>{"3", "4", "3"}));
    EXPECT_TRUE(hasEvent(R"("kind":"transition","type":"zoomFlip")"));
    EXPECT_NE(events.back().find(R"("kind":"quit")"), std::string::npos);
    // The last state comes just before the quit. Taking size() - 2 cannot wrap around, as two
    // scene events were asserted above.
    EXPECT_NE(events[events.size() - 2].find(R"("scene":"MainMenuScene")"), std::string::npos)
        << events[events.size() - 2];

    // Only what the session changed is new in the file; the Mug's entry is gone.
    EXPECT_EQ(readFile(resources / "levels/bench/layout.plist"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<plist version=\"1.0\">\n"
              "<dict>\n"
              "\t<key>objects</key>\n"
              "\t<dict>\n"
              "\t\t<key>F-Cup</key>\n"
              "\t\t<dict>\n"
              "\t\t\t<key>ItemName</key>\n"
              "\t\t\t<string>Cup</string>\n"
              "\t\t\t<key>X</key>\n"
              "\t\t\t<real>100.00</real>\n"
              "\t\t\t<key>Y</key>\n"
              "\t\t\t<real>120.00</real>\n"
              "\t\t\t<key>Scale</key>\n"
              "\t\t\t<real>1.0</real>\n"
              "\t\t\t<key>Angle</key>\n"
              "\t\t\t<real>0.0</real>\n"
              "\t\t</dict>\n"
              "\t\t<key>F-Salt &amp; Pepper &lt;big&gt;</key>\n"
              "\t\t<dict>\n"
              "\t\t\t<key>ItemName</key>\n"
              "\t\t\t<string>Salt &amp; Pepper &lt;big&gt;</string>\n"
              "\t\t\t<key>X</key>\n"
              "\t\t\t<integer>480</integer>\n"
              "\t\t\t<key>Y</key>\n"
              "\t\t\t<integer>320</integer>\n"
              "\t\t\t<key>Scale</key>\n"
              "\t\t\t<real>1.6000</real>\n"
              "\t\t\t<key>Angle</key>\n"
              "\t\t\t<real>0.7618</real>\n"
              "\t\t</dict>\n"
              "\t\t<key>F-Lamp</key>\n"
              "\t\t<dict>\n"
              "\t\t\t<key>ItemName</key>\n"
              "\t\t\t<string>Lamp</string>\n"
              "\t\t\t<key>X</key>\n"
              "\t\t\t<real>699.00</real>\n"
              "\t\t\t<key>Y</key>\n"
              "\t\t\t<real>460.00</real>\n"
              "\t\t\t<key>Scale</key>\n"
              "\t\t\t<real>0.8</real>\n"
              "\t\t\t<key>Angle</key>\n"
              "\t\t\t<real>-0.25</real>\n"
              "\t\t</dict>\n"
              "\t</dict>\n"
              "</dict>\n"
              "</plist>\n");
    for (const char* shot : {"editor-open", "editor-salt-scaled-turned", "editor-before-save"}) {
        EXPECT_TRUE(fs::exists(work / "out" / (std::string(shot) + ".png"))) << shot;
    }
    // Kept for a look: the screenshots of the last run.
    fs::create_directories("test-screenshots");
    // Copied before TearDown removes the work folder. Both window sizes use the same picture
    // names, so the later run has to be allowed to overwrite the earlier one's.
    for (const auto& shot : fs::directory_iterator(work / "out")) {
        if (shot.path().extension() == ".png") {
            fs::copy_file(shot.path(), fs::path("test-screenshots") / shot.path().filename(),
                          fs::copy_options::overwrite_existing);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, EditorWindowTest, ::testing::ValuesIn(kEditorWindows),
                         testsupport::CaseName());

TEST_F(EditorScenarioTest, ALevelTheCatalogueLacksEndsTheRunWithAClearMessage) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    // Indexes count from 0, so these ask for a third level in the first category, for a second
    // category and for a negative one. Each must end with exit code 2, where a good session gives
    // 0.
    for (const Case& c :
         {Case{"--editor 0 2", "--editor 0 2: the catalogue has no such level"},
          Case{"--editor 1 0", "--editor 1 0: the catalogue has no such level"},
          Case{"--editor -1 0", "--editor -1 0: the catalogue has no such level"}}) {
        EXPECT_EQ(run(c.arguments, "wait 0.1\n"), 2) << c.arguments;
        EXPECT_NE(readFile(work / "stderr").find(c.message), std::string::npos)
            << readFile(work / "stderr");
    }
}

}  // namespace
