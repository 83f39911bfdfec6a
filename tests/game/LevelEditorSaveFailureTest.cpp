// A save that cannot be written, or that would write outside the resource
// folder, leaves the old layout whole, keeps the editor open with the edits,
// and says so on screen and in the log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>
#include <string>

#include "engine/scene/Label.h"
#include "LevelEditor.h"
#include "tests/game/LevelEditorFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/PrivateMounts.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec2;
using testsupport::LevelEditorFixture;

using testsupport::kLamp;
using testsupport::kLampMovedTo;

class LevelEditorSaveFailureTest : public LevelEditorFixture {
public:
    void TearDown() override {
        if (!mounted.empty())
            ::umount(mounted.c_str());
        LevelEditorFixture::TearDown();
    }

    // Opens the editor, moves the Lamp and makes the level's layout file `layout`.
    void openAndEdit(const std::string& layout) {
        ASSERT_NE(openEditor(), nullptr);
        dragFromTo(Vec2(700, 450), kLampMovedTo);
        gm->selectedLevel.coordinatesFile = layout;
    }

    // Presses save and checks what a failed save must leave: the editor still
    // running a while later, the edit in place, the notice, and one log line
    // naming the file and holding `reason`.
    void pressSaveAndExpectItRefused(const std::string& layout, const std::string& reason) {
        const size_t logged = logLines().size();
        press(kSave);
        harness->advance(0.2);
        EXPECT_TRUE(editorIsRunning()) << "the editor stays open";
        EXPECT_THAT(harness->events().eventsOfKind("transition"), ::testing::IsEmpty());
        ASSERT_NE(item(kLamp), nullptr);
        EXPECT_EQ(item(kLamp)->position(), kLampMovedTo) << "the edits are kept";

        auto* notice = dynamic_cast<engine::Label*>(editor->childByName(LevelEditor::kNoticeName));
        ASSERT_NE(notice, nullptr) << "a notice shows";
        EXPECT_EQ(notice->string().rfind("The layout was not saved\n" + layout + "\n", 0), 0u)
            << "the notice names the file: " << notice->string();
        EXPECT_NE(notice->string().find(reason), std::string::npos)
            << "the notice names the reason \"" << reason << "\": " << notice->string();

        const auto lines = logLines();
        std::vector<std::string> saveLines;
        for (size_t i = logged; i < lines.size(); ++i) {
            if (lines[i].rfind("LevelEditor:", 0) == 0)
                saveLines.push_back(lines[i]);
        }
        ASSERT_EQ(saveLines.size(), 1u);
        EXPECT_NE(saveLines[0].find("\"" + layout + "\""), std::string::npos) << saveLines[0];
        EXPECT_NE(saveLines[0].find(reason), std::string::npos) << saveLines[0];
    }

    // The names of the files in `folder`.
    static std::set<std::string> filesIn(const std::string& folder) {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            names.insert(e.path().filename());
        return names;
    }

    std::string mounted;
};

// A layout name from the catalogue that would lead out of the resource folder.
struct RefusedName {
    const char* name;
    const char* layout;
    const char* reason;
};

void PrintTo(const RefusedName& c, std::ostream* out) {
    *out << '"' << c.layout << '"';
}

class LevelEditorRefusedNameTest : public LevelEditorSaveFailureTest,
                                   public ::testing::WithParamInterface<RefusedName> {};

TEST_P(LevelEditorRefusedNameTest, IsRefusedAndNothingIsWritten) {
    fs::create_directories(sandbox + "/elsewhere");
    fs::create_directory_symlink(sandbox + "/elsewhere", root + "/levels/linked");
    std::string layout = GetParam().layout;
    if (layout.rfind("SANDBOX", 0) == 0)
        layout.replace(0, 7, sandbox);
    openAndEdit(layout);
    const std::string before = readFile(layoutPath());
    pressSaveAndExpectItRefused(layout, GetParam().reason);
    EXPECT_EQ(filesIn(sandbox), (std::set<std::string>{"elsewhere", "resources"}));
    EXPECT_THAT(filesIn(sandbox + "/elsewhere"), ::testing::IsEmpty());
    EXPECT_EQ(readFile(layoutPath()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Names, LevelEditorRefusedNameTest,
    ::testing::Values(
        RefusedName{"AnAbsolutePath", "SANDBOX/elsewhere/layout.plist", "it is an absolute path"},
        RefusedName{"AParentFolderFirst", "../layout.plist", "it leads out of the resource folder"},
        RefusedName{"AParentFolderInside", "levels/../../layout.plist",
                    "it leads out of the resource folder"},
        RefusedName{"ALinkedFolder", "levels/linked/layout.plist",
                    "its folder lies outside the resource folder"},
        RefusedName{"Empty", "", "it is empty"},
        RefusedName{"AFolder", "levels/bench/..", "it names a folder"}),
    testsupport::CaseName());

// A folder or disk that takes no new layout. `arrange` sets the fault up for
// the file named `layout` just before the save and returns an empty text, or
// why this machine cannot have the fault; `lift` takes it away again. A case
// with `privateMounts` runs in a child process with mounts of its own.
struct WriteFault {
    const char* name;
    const char* layout;
    const char* reason;
    std::function<std::string(LevelEditorSaveFailureTest&)> arrange;
    std::function<void(LevelEditorSaveFailureTest&)> lift;
    bool privateMounts = false;
};

void PrintTo(const WriteFault& c, std::ostream* out) {
    *out << c.name;
}

class LevelEditorWriteFaultTest : public LevelEditorSaveFailureTest,
                                  public ::testing::WithParamInterface<WriteFault> {
protected:
    // Saves under the fault, then again once it is lifted.
    void checkTheFault(const WriteFault& fault);
};

TEST_P(LevelEditorWriteFaultTest, LeavesTheOldLayoutWholeAndTheEditorOpenWithTheEdits) {
    const WriteFault& fault = GetParam();
    if (fault.privateMounts) {
        bool passed = false;
        const std::string refused =
            testsupport::runWithPrivateMounts([this, &fault] { checkTheFault(fault); }, &passed);
        if (!refused.empty())
            GTEST_SKIP() << refused;
        EXPECT_TRUE(passed) << "the checks in the child process failed (see above)";
        return;
    }
    checkTheFault(fault);
}

void LevelEditorWriteFaultTest::checkTheFault(const WriteFault& fault) {
    openAndEdit(fault.layout);
    const std::string benchLayout = readFile(layoutPath());
    const std::string whyNot = fault.arrange(*this);
    if (!whyNot.empty())
        GTEST_SKIP() << whyNot;
    const std::string target = layoutPath(fault.layout);
    const bool hadOldLayout = fs::is_regular_file(target);
    const std::string oldLayout = hadOldLayout ? readFile(target) : "";
    const std::string folder = fs::path(target).parent_path();
    const auto oldFiles = fs::is_directory(folder) ? filesIn(folder) : std::set<std::string>();

    pressSaveAndExpectItRefused(fault.layout, fault.reason);
    if (hadOldLayout) {
        EXPECT_EQ(readFile(target), oldLayout) << "the old layout is whole";
    }
    if (fs::is_directory(folder)) {
        EXPECT_EQ(filesIn(folder), oldFiles) << "no temporary file is left";
    }
    EXPECT_EQ(readFile(layoutPath()), benchLayout);
    fault.lift(*this);

    // Once the fault is gone the same editor saves the edits it kept.
    pressSaveAndLetItLand();
    EXPECT_FALSE(harness->events().eventsOfKind("transition").empty());
    EXPECT_NE(readFile(layoutPath(fault.layout))
                  .find("<string>Lamp</string>\n\t\t\t<key>X</key>\n\t\t\t<real>650.00</real>\n"
                        "\t\t\t<key>Y</key>\n\t\t\t<real>500.00</real>"),
              std::string::npos)
        << "the Lamp's new place is written";
}

// The file-size limit stands in for a disk that fills up half-way: the
// temporary file takes 100 bytes and the next write fails.
rlim_t savedLimit = RLIM_INFINITY;

std::string limitFileSize(LevelEditorSaveFailureTest&) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    savedLimit = limit.rlim_cur;
    std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &limit);
    return "";
}

void liftFileSizeLimit(LevelEditorSaveFailureTest&) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = savedLimit;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_DFL);
}

// A tiny memory disk holding the level's old layout, filled to the brim.
std::string fillATinyDisk(LevelEditorSaveFailureTest& t) {
    const std::string folder = t.root + "/levels/tiny";
    fs::create_directories(folder);
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=16k") != 0) {
        return "cannot mount a tiny tmpfs here (" + std::string(std::strerror(errno)) + ")";
    }
    t.mounted = folder;
    fs::copy_file(t.layoutPath(), folder + "/layout.plist");
    std::ofstream filler(folder + "/filler", std::ios::binary);
    const std::string block(512, 'x');
    while (filler.write(block.data(), block.size()) && filler.flush()) {
    }
    return "";
}

void emptyTheTinyDisk(LevelEditorSaveFailureTest& t) {
    ::umount(t.mounted.c_str());
    t.mounted.clear();
}

// The level's folder as a read-only mount (in the case's own mount namespace), which root
// cannot write into either.
std::string makeFolderReadOnly(LevelEditorSaveFailureTest& t) {
    const std::string folder = t.root + "/levels/bench";
    const std::string problem = testsupport::mountReadOnly(folder);
    if (!problem.empty())
        ADD_FAILURE() << "a private mount namespace must allow a read-only bind mount: " << problem;
    t.mounted = folder;
    return "";
}

void makeFolderWritable(LevelEditorSaveFailureTest& t) {
    ::umount(t.mounted.c_str());
    t.mounted.clear();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LevelEditorWriteFaultTest,
    ::testing::Values(WriteFault{"FileSizeLimit", "levels/bench/layout.plist", "File too large",
                                 limitFileSize, liftFileSizeLimit},
                      WriteFault{"FullDisk", "levels/tiny/layout.plist", "No space left on device",
                                 fillATinyDisk, emptyTheTinyDisk},
                      WriteFault{"ReadOnlyFolder", "levels/bench/layout.plist",
                                 "Read-only file system", makeFolderReadOnly, makeFolderWritable,
                                 true}),
    testsupport::CaseName());

TEST_F(LevelEditorSaveFailureTest, AFolderThatIsAFileIsReportedAndTheEditorStays) {
    const std::string layout = "levels/bench/layout.plist/inner.plist";
    openAndEdit(layout);
    const std::string before = readFile(layoutPath());
    pressSaveAndExpectItRefused(layout, "Not a directory");
    harness->advance(LevelEditor::kNoticeSeconds);
    EXPECT_EQ(editor->childByName(LevelEditor::kNoticeName), nullptr) << "the notice goes";
    EXPECT_EQ(readFile(layoutPath()), before);
    EXPECT_EQ(filesIn(root + "/levels/bench"),
              (std::set<std::string>{"atlas.png", "background.png", "find.plist", "layout.plist",
                                     "list.plist"}));
}

}  // namespace
