// The editor killed at any step of saving a layout leaves a whole, valid layout file: the old
// one or the new one, never a mix, never nothing. What a killed save leaves beside it goes with
// the next save.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/io/PlistReader.h"
#include "LevelEditor.h"
#include "tests/game/LevelEditorFixture.h"
#include "tests/support/SyscallKill.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec2;
using testsupport::LevelEditorFixture;
using testsupport::TracedRun;

class LevelEditorCrashTest : public LevelEditorFixture {
protected:
    void SetUp() override {
        LevelEditorFixture::SetUp();
        ASSERT_NE(openEditor(), nullptr);
        dragFromTo(Vec2(700, 450), Vec2(650, 500));  // the Lamp moves
        oldLayout = readFile(layoutPath());
    }

    void putTheOldLayoutBack() const {
        std::ofstream(layoutPath(), std::ios::binary | std::ios::trunc) << oldLayout;
    }

    // A save by the editor in a traced child killed at stop `killAt`.
    TracedRun traceTheSave(size_t killAt) {
        LevelEditor* const saving = editor;
        return testsupport::runKilledAtStop(killAt,
                                            [saving] { return saveAndWait(saving) ? 0 : 5; });
    }

    // "old" or "new" for a whole layout file holding either (and reading as a property list);
    // anything else says what is wrong.
    std::string whatIsStored() const {
        const std::string text = readFile(layoutPath());
        if (text != oldLayout && text != newLayout)
            return "neither the old nor the new layout (" + std::to_string(text.size()) + " bytes)";
        const engine::PlistResult result = engine::PlistReader::readFile(layoutPath());
        if (!result.ok())
            return "unreadable: " + result.error;
        return text == oldLayout ? "old" : "new";
    }

    size_t leftovers() const {
        size_t count = 0;
        for (const auto& entry : fs::directory_iterator(fs::path(layoutPath()).parent_path()))
            count += entry.path().filename().string().rfind(".layout.plist.tmp-", 0) == 0;
        return count;
    }

    std::string oldLayout;
    std::string newLayout;
};

TEST_F(LevelEditorCrashTest, ASaveKilledAtAnyStepLeavesTheOldOrTheNewLayoutWhole) {
    const TracedRun whole = traceTheSave(SIZE_MAX);
    if (!whole.ok && whole.problem.rfind("ptrace is not allowed", 0) == 0)
        GTEST_SKIP() << whole.problem;
    ASSERT_TRUE(whole.ok) << whole.problem;
    newLayout = readFile(layoutPath());
    ASSERT_NE(newLayout, oldLayout) << "the save wrote the moved Lamp";
    ASSERT_NE(newLayout.find("<real>650.00</real>"), std::string::npos);
    ASSERT_GT(whole.stops, 8u) << "a save takes several system calls";

    // Kill at stop 0, 1, 2, ... until the save gets through before the stop is reached.
    size_t steps = 0, olds = 0, news = 0, leftoverRuns = 0;
    bool gotThrough = false;
    for (size_t step = 0; step < 10 * whole.stops; ++step) {
        putTheOldLayoutBack();
        const TracedRun run = traceTheSave(step);
        ASSERT_TRUE(run.ok) << "step " << step << ": " << run.problem;
        const std::string stored = whatIsStored();
        ASSERT_TRUE(stored == "old" || stored == "new")
            << "killed at step " << step << ": " << stored;
        if (!run.killed) {
            gotThrough = true;
            break;
        }
        ++steps;
        (stored == "old" ? olds : news) += 1;
        leftoverRuns += leftovers() > 0;
    }
    // Every stop up to the end of the save was a kill point: the kills went on until one came too
    // late. (How many stops a save takes moves from run to run, with how the waiting thread and
    // the writer interleave.)
    EXPECT_TRUE(gotThrough) << "the kills went on until a save got through";
    EXPECT_GT(olds, 0u) << "some kills come before the new layout is in place";
    EXPECT_GT(news, 0u) << "some kills come after it";
    EXPECT_GT(leftoverRuns, 0u) << "some kills leave the temporary file";
    std::cout << "[ figures  ] killed at " << steps << " steps: " << olds
              << " left the old layout, " << news << " the new one, " << leftoverRuns
              << " a temporary file beside it\n";
}

TEST_F(LevelEditorCrashTest, TheNextSaveRemovesWhatAKilledOneLeft) {
    std::ofstream(fs::path(layoutPath()).parent_path() / ".layout.plist.tmp-a1B2c3") << "<plis";
    ASSERT_EQ(leftovers(), 1u);
    ASSERT_TRUE(saveAndWait(editor));
    EXPECT_EQ(leftovers(), 0u);
    EXPECT_TRUE(logged("LevelEditor: removed 1 temporary file(s) an interrupted save left beside"));
    newLayout = readFile(layoutPath());
    EXPECT_EQ(whatIsStored(), "new");
}

}  // namespace
