/*
 * Drives the process-wide FileWriter through its cycle: a write is queued with a callback, the
 * work is done, and the callback runs once its result is delivered. waitUntilIdle() lets the
 * writing finish but delivers nothing, deliverFinished() runs the waiting callbacks and returns
 * their number, and finishAll() does both. The tests use the gap between done and delivered to
 * check order, thread, merging of writes and behaviour across a fork.
 */
#include "engine/io/FileWriter.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/io/FileUtils.h"
#include "tests/engine/io/IoTestSupport.h"

namespace engine {
namespace {

// The file's text; empty for a file that is not there.
std::string fileText(const std::string& path) {
    // A missing file and an empty one look the same here, so "" can stand for a write that left
    // nothing.
    return FileUtils::readFileAtPath(path, 1 << 20).value_or("");
}

class FileWriterTest : public ::testing::Test {
protected:
    // The folder is removed when the fixture is destroyed, after TearDown, so the shared writer
    // has no work left in it by then.
    void TearDown() override { writer().finishAll(); }
    static FileWriter& writer() { return FileWriter::instance(); }

    test::TempFolder folder;
};

TEST_F(FileWriterTest, ResultsComeBackInOrderOnTheThreadThatDeliversThem) {
    struct Heard {
        std::string path;
        bool ok;
        std::thread::id thread;
    };
    std::vector<Heard> heard;
    // The folder "missing" is never made, so the third write fails. It sits between good ones to
    // show that a failure keeps its place and does not stop d.txt.
    const std::vector<std::string> paths = {folder / "a.txt", folder / "b.txt",
                                            folder / "missing/c.txt", folder / "d.txt"};
    for (const std::string& path : paths) {
        writer().write(path, "text of " + path, [&heard](const FileWriter::Result& result) {
            heard.push_back({result.path, result.ok, std::this_thread::get_id()});
        });
    }
    writer().waitUntilIdle();
    EXPECT_TRUE(heard.empty()) << "nothing is heard before it is delivered";
    // The count is 4, the failed write included.
    EXPECT_EQ(writer().deliverFinished(), paths.size());

    ASSERT_EQ(heard.size(), paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(heard[i].path, paths[i]);
        EXPECT_EQ(heard[i].thread, std::this_thread::get_id());
        const bool written = paths[i].find("missing") == std::string::npos;
        EXPECT_EQ(heard[i].ok, written) << paths[i];
        EXPECT_EQ(fileText(paths[i]), written ? "text of " + paths[i] : "");
    }
    EXPECT_EQ(writer().deliverFinished(), 0u) << "each result is delivered once";
}

TEST_F(FileWriterTest, AFailureNamesTheFileAndWhatFailed) {
    const std::string path = folder / "missing/store.plist";
    FileWriter::Result heard;
    writer().write(path, "x", [&heard](const FileWriter::Result& result) { heard = result; });
    writer().finishAll();
    EXPECT_FALSE(heard.ok);
    EXPECT_NE(heard.error.find("cannot write " + path), std::string::npos) << heard.error;
    EXPECT_NE(heard.error.find("temporary file"), std::string::npos) << heard.error;
}

TEST_F(FileWriterTest, TheNewestTextOfAPathWinsAndEveryCallerHearsOfIt) {
    const std::string path = folder / "store.plist";
    const uint64_t before = writer().writesDone();
    int heard = 0;
    // Writes to one path may be merged while they wait, so the number really done depends on
    // timing: from 1 to 50. The callbacks are not merged, and each success adds 1 to heard.
    for (int i = 1; i <= 50; ++i) {
        writer().write(path, std::to_string(i),
                       [&heard](const FileWriter::Result& result) { heard += result.ok; });
    }
    writer().finishAll();
    EXPECT_EQ(fileText(path), "50");
    EXPECT_EQ(heard, 50);
    const uint64_t written = writer().writesDone() - before;
    EXPECT_GE(written, 1u);
    EXPECT_LE(written, 50u);
}

TEST_F(FileWriterTest, AForkedChildWritesOnItsOwnAndNeverHearsItsParentsWrites) {
    bool parentHeard = false;
    writer().write(folder / "parent.txt", "parent",
                   [&parentHeard](const FileWriter::Result&) { parentHeard = true; });
    writer().waitUntilIdle();  // done, not yet delivered
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child has its own copy of the flags and reports through its exit status. _exit skips
    // destructors, so the child does not remove the folder the parent still uses.
    if (child == 0) {
        bool childHeard = false;
        writer().write(folder / "child.txt", "child",
                       [&childHeard](const FileWriter::Result& result) { childHeard = result.ok; });
        writer().finishAll();
        ::_exit(parentHeard ? 2 : childHeard ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the child heard the parent's write; 3: not its own";
    EXPECT_EQ(fileText(folder / "child.txt"), "child");
    EXPECT_FALSE(parentHeard);
    // The result held back since before the fork is still the parent's to deliver.
    writer().finishAll();
    EXPECT_TRUE(parentHeard);
}

}  // namespace
}  // namespace engine
