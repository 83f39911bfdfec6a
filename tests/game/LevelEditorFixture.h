#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/input/KeyPress.h"
#include "engine/io/FileUtils.h"
#include "engine/io/FileWriter.h"
#include "engine/scene/Scene.h"
#include "engine/Stage.h"
#include "GameManager.h"
#include "Item.h"
#include "LevelEditor.h"
#include "tests/support/LogSearch.h"
#include "tests/support/StageFixture.h"

namespace testsupport {

// Tags of the fixture level "Bench"'s items (below), and where tests drag its Lamp.
inline constexpr int kCup = 2000;
inline constexpr int kSalt = 2001;
inline constexpr int kLamp = 2002;
inline constexpr int kMug = 2003;
inline constexpr engine::Vec2 kLampMovedTo(650, 500);

// The editor on a headless stage, opened on a level of a private copy of
// tests/fixtures/editor (so saves never touch the fixture), in a folder of
// its own. The copy is the resource root; the project's Resources/ follow it on the search path for
// the button pictures.
//
// The fixture level "Bench" holds, in list order: "F-Cup" at (200, 300),
// "F-Salt & Pepper <big>" at (480, 320) scale 1.5 angle 0.5, "F-Lamp" at
// (700, 450) scale 0.8 angle -0.25 and "F-Mug" at (230, 300), over the Cup.
class LevelEditorFixture : public StageFixture {
public:  // the helpers serve tables of cases too
    // A button and its place in the strip, 0 the rightmost; the strip runs from
    // the right edge leftwards, 4 units between the buttons and at the edge.
    struct Button {
        const char* picture;
        int slot;
    };
    static constexpr Button kSave{"save.png", 2};
    static constexpr Button kZoomIn{"ZoomIn.png", 0};
    static constexpr Button kZoomOut{"ZoomOut.png", 1};
    static constexpr Button kRotateLeft{"RotateLeft.png", 3};
    static constexpr Button kRotateRight{"RotateRight.png", 4};
    static constexpr Button kDelete{"del.png", 5};
    static constexpr float kButtonHeight = 80;  // all six pictures are 80 x 80
    static constexpr float kButtonGap = 4;

    void SetUp() override {
        StageFixture::SetUp();
        namespace fs = std::filesystem;
        std::string folder = (fs::temp_directory_path() / "glimmer-editor-XXXXXX").string();
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        sandbox = folder;
        root = sandbox + "/resources";
        fs::copy(std::string(GLIMMER_FIXTURES_DIR) + "/editor", root, fs::copy_options::recursive);
        engine::FileUtils::instance().setSearchPaths(
            {root, std::string(GLIMMER_SOURCE_DIR) + "/Resources"});
        gm = GameManager::instance();
        gm->reset();
        LevelEditor::pickedTag = 0;
    }

    void TearDown() override {
        StageFixture::TearDown();
        gm->reset();
        std::error_code ignored;
        std::filesystem::remove_all(sandbox, ignored);
    }

    // Selects level `index` of the fixture's category and opens the editor on it.
    LevelEditor* openEditor(int index = 0) {
        gm->LoadCategoryListFromFile();
        gm->SetSelectedCategory(0);
        gm->SetSelectedLevelIndex(index);
        return openEditorOnTheSelectedLevel();
    }
    // Opens the editor on the game manager's selected level.
    LevelEditor* openEditorOnTheSelectedLevel() {
        engine::Scene* scene = runScene(LevelEditor::createScene());
        editor = scene->children().empty() ? nullptr
                                           : dynamic_cast<LevelEditor*>(scene->children().front());
        return editor;
    }

    Item* item(int tag) const { return dynamic_cast<Item*>(editor->childByTag(tag)); }

    static engine::Vec2 buttonCentre(const Button& button) {
        return engine::Vec2(
            960 - kButtonGap - (button.slot + 0.5f) * kButtonHeight - button.slot * kButtonGap,
            kButtonHeight);
    }
    void press(const Button& button) { harness->tap(buttonCentre(button)); }
    // Presses save and runs the next frame, which the layout's write comes back to.
    void pressSaveAndLetItLand() {
        press(kSave);
        harness->runFrame();
    }
    // Saves through `editor` and waits for the file writer; true when the layout was written.
    static bool saveAndWait(LevelEditor* editor) {
        bool saved = false;
        editor->SaveItemstoFile([&saved](bool written) { saved = written; });
        engine::FileWriter::instance().finishAll();
        return saved;
    }
    void press(const Button& button, int times) {
        for (int i = 0; i < times; ++i)
            press(button);
    }
    void tapAt(engine::Vec2 point) { harness->tap(point); }
    void pressKey(const engine::KeyPress& press) { harness->key(press); }
    // A touch that begins at `from` and ends at `to`.
    void dragFromTo(engine::Vec2 from, engine::Vec2 to) {
        harness->press(from);
        harness->release(to);
    }

    std::vector<std::string> logLines() const {
        return testsupport::LogSearch::lines(harness->events());
    }
    ::testing::AssertionResult logged(const std::string& part) const {
        return testsupport::LogSearch::search(logLines(), part, false);
    }

    std::string layoutPath(const std::string& name = "levels/bench/layout.plist") const {
        return root + "/" + name;
    }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    bool editorIsRunning() const {
        engine::Scene* running = engine::Stage::instance()->runningScene();
        return running && !running->isTransition() && !running->children().empty() &&
               running->children().front() == editor;
    }

    GameManager* gm = nullptr;
    LevelEditor* editor = nullptr;
    std::string sandbox;  // private to the test; holds the resource root and nothing else
    std::string root;
};

}  // namespace testsupport
