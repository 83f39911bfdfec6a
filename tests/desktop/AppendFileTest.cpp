/*
 * Appends to real files in a temporary folder and checks both what lands on disk and what
 * AppendFile reports. The callback from recorder() collects its sentences in `told`, which must
 * stay empty after success. After a failed open or write it must hold one sentence, built from
 * path, problem and consequence, however many appends follow.
 */
#include "AppendFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/io/IoTestSupport.h"

namespace {

namespace fs = std::filesystem;

struct AppendFileTest : ::testing::Test {
    AppendFile::Tell recorder() {
        return [this](const std::string& sentence) { told.push_back(sentence); };
    }
    engine::test::TempFolder folder;
    std::vector<std::string> told;
};

TEST_F(AppendFileTest, AppendsToAFileInAFolderItMakes) {
    const std::string path = folder / "state/glimmerfind/analytics.jsonl";
    {
        AppendFile file(path, "nothing is kept", recorder());
        ASSERT_TRUE(file.isOpen());
        file.append("one\n");
    }
    // A second object on the same path has to keep "one\n" and write behind it, not truncate the
    // file.
    AppendFile(path, "nothing is kept", recorder()).append("two\n");
    EXPECT_EQ(engine::test::readWholeFile(path), "one\ntwo\n");
    EXPECT_TRUE(told.empty());
}

TEST_F(AppendFileTest, AFileThatCannotBeOpenedIsToldOnceWithItsPathAndProblem) {
    const std::string blocker = folder.write("a-file", "x");
    const std::string fifo = folder / "fifo.jsonl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const struct {
        std::string path;
        const char* problem;
    } cases[] = {
        {blocker + "/analytics.jsonl", "cannot open (Not a directory)"},
        {fifo, "it is a FIFO, not a regular file"},
        {folder.path(), "it is a folder, not a regular file"},
    };
    for (const auto& c : cases) {
        // `told` is shared by the cases, so a sentence left from one would break the next one's
        // size check.
        told.clear();
        AppendFile file(c.path, "the events are not kept", recorder());
        file.append("lost\n");
        file.append("lost again\n");
        EXPECT_FALSE(file.isOpen()) << c.path;
        ASSERT_EQ(told.size(), 1u) << c.path;
        EXPECT_EQ(told[0], c.path + ": " + c.problem + "; the events are not kept");
    }
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo) << "the FIFO is left as it was";
}

// The file-size limit stands in for a disk that fills up: the first append fits, the later
// ones fail, and that is told once.
TEST_F(AppendFileTest, AWriteThatFailsIsToldOnce) {
    const std::string path = folder / "glimmerfind.log";
    AppendFile file(path, "the log goes to stderr only", recorder());
    ASSERT_TRUE(file.isOpen());
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process; with the signal
    // ignored, the write fails with EFBIG instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // "fits\n" takes 5 of the 8 bytes, leaving 3 for a line of 15. The hard limit is untouched, so
    // the soft one can be raised again afterwards.
    small.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    file.append("fits\n");
    for (int i = 0; i < 3; ++i)
        file.append("past the limit\n");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], path + ": cannot write (File too large); the log goes to stderr only");
    // Up to three bytes of the next line may have been written before the limit, so the comparison
    // stops after the first five.
    EXPECT_EQ(engine::test::readWholeFile(path).substr(0, 5), "fits\n");
}

}  // namespace
