// A key-value store write killed at any step, or stopped by a full disk or a failed write,
// leaves a whole and valid file: the old one or the new one, never a mix, never nothing.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <ostream>
#include <string>

#include "engine/io/FileWriter.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/PlistReader.h"
#include "engine/io/Value.h"
#include "tests/engine/io/IoTestSupport.h"
#include "tests/support/CaseName.h"
#include "tests/support/SyscallKill.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;

// The store before the write and after it: the write adds "c".
engine::ValueDict oldValues() {
    engine::ValueDict values;
    values.set("a", engine::Value(int64_t{1}));
    values.set("b & <b>", engine::Value(int64_t{-2}));
    return values;
}

engine::ValueDict newValues() {
    engine::ValueDict values = oldValues();
    values.set("c", engine::Value(int64_t{3}));
    return values;
}

class StoreCrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path().empty());
        path = folder / "save/store.plist";
        writeOldStore();
    }
    void TearDown() override { KeyValueStore::instance().reset(); }

    // Writes the old store through the store itself and loads it again.
    void writeOldStore() {
        KeyValueStore& store = KeyValueStore::instance();
        store.reset();
        fs::remove(path);
        store.setFilePath(path);
        for (const auto& [key, value] : oldValues())
            store.setInteger(key, value.asInt());
        store.setFilePath(path);
        ASSERT_EQ(whatIsStored(), "old");
    }

    // "old" or "new" for a whole, valid file holding either; anything else says what is wrong.
    std::string whatIsStored() const {
        const engine::PlistResult result = engine::PlistReader::readFile(path);
        if (!result.ok())
            return "unreadable: " + result.error;
        if (result.value == engine::Value(oldValues()))
            return "old";
        if (result.value == engine::Value(newValues()))
            return "new";
        return "neither the old nor the new store";
    }

    // The temporary files a killed write left in the store's folder.
    size_t leftovers() const {
        size_t count = 0;
        for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
            count += entry.path().filename() != "store.plist";
        }
        return count;
    }

public:
    engine::test::TempFolder folder;
    std::string path;
};

// Writes "c" into the loaded store in a traced child killed at stop `killAt`.
testsupport::TracedRun traceTheWrite(size_t killAt) {
    return testsupport::runKilledAtStop(killAt, [] {
        KeyValueStore::instance().setInteger("c", 3);
        engine::FileWriter::instance().finishAll();  // as the game does before it ends
        return KeyValueStore::instance().getInteger("c") == 3 ? 0 : 4;
    });
}

TEST_F(StoreCrashTest, AWriteKilledAtAnyStepLeavesTheOldOrTheNewFileWhole) {
    const testsupport::TracedRun whole = traceTheWrite(SIZE_MAX);
    if (!whole.ok && whole.problem.rfind("ptrace is not allowed", 0) == 0)
        GTEST_SKIP() << whole.problem;
    ASSERT_TRUE(whole.ok) << whole.problem;
    ASSERT_EQ(whatIsStored(), "new");
    ASSERT_GT(whole.stops, 8u) << "a write takes several system calls";

    // Kill at stop 0, 1, 2, ... until the write gets through before the stop is reached.
    size_t steps = 0, olds = 0, news = 0, leftoverRuns = 0;
    bool gotThrough = false;
    for (size_t step = 0; step < 10 * whole.stops; ++step) {
        writeOldStore();
        const testsupport::TracedRun run = traceTheWrite(step);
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
        if (leftovers() > 0) {
            ++leftoverRuns;
            KeyValueStore::instance().setFilePath(path);
            EXPECT_EQ(leftovers(), 0u)
                << "loading the store again removes what step " << step << " left";
        }
    }
    // Every stop up to the end of the write was a kill point: the kills went on until one came too
    // late. (How many stops a write takes moves from run to run, with how the waiting thread and
    // the writer interleave.)
    EXPECT_TRUE(gotThrough) << "the kills went on until a write got through";
    EXPECT_GT(olds, 0u) << "some kills come before the new file is in place";
    EXPECT_GT(news, 0u) << "some kills come after it";
    std::cout << "[ figures  ] killed at " << steps << " steps: " << olds << " left the old file, "
              << news << " the new one, " << leftoverRuns
              << " a temporary file beside it, removed when the store was loaded again\n";
}

// A disk or a limit that takes no new store. `arrange` sets the fault up for the store's folder
// and returns an empty text, or why this machine cannot have the fault; `lift` takes it away.
struct StoreWriteFault {
    const char* name;
    const char* reason;  // what the log line must say
    std::function<std::string(StoreCrashTest&, std::string& mounted)> arrange;
    std::function<void(std::string& mounted)> lift;
};

void PrintTo(const StoreWriteFault& c, std::ostream* out) {
    *out << c.name;
}

class StoreWriteFaultTest : public StoreCrashTest,
                            public ::testing::WithParamInterface<StoreWriteFault> {
protected:
    void TearDown() override {
        if (!mounted.empty())
            ::umount(mounted.c_str());
        StoreCrashTest::TearDown();
    }
    std::string mounted;
};

TEST_P(StoreWriteFaultTest, LeavesTheOldFileWholeAndSaysWhy) {
    const StoreWriteFault& fault = GetParam();
    const std::string whyNot = fault.arrange(*this, mounted);
    if (!whyNot.empty())
        GTEST_SKIP() << whyNot;
    KeyValueStore& store = KeyValueStore::instance();
    store.setFilePath(path);
    ASSERT_EQ(whatIsStored(), "old");

    engine::test::LogCapture log;
    store.setInteger("c", 3);
    engine::FileWriter::instance().finishAll();
    const std::string joined = log.joined();
    fault.lift(mounted);
    EXPECT_EQ(whatIsStored(), "old") << "the old file is whole";
    EXPECT_EQ(leftovers(), 0u) << "no temporary file is left";
    ASSERT_EQ(log.lines().size(), 1u) << joined;
    EXPECT_NE(log.lines()[0].find("KeyValueStore: cannot write " + path), std::string::npos)
        << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(fault.reason), std::string::npos) << log.lines()[0];
    EXPECT_EQ(store.getInteger("c"), 3) << "the value is kept in memory";

    // Once the fault is gone the next write stores what was kept.
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(whatIsStored(), "new");
}

rlim_t savedFileSizeLimit = RLIM_INFINITY;

// The file-size limit stands in for a disk that fills up half-way: the temporary file takes
// 60 bytes and the next write fails.
std::string limitTheFileSize(StoreCrashTest&, std::string&) {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    savedFileSizeLimit = limit.rlim_cur;
    std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = 60;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    return "";
}

void liftTheFileSizeLimit(std::string&) {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = savedFileSizeLimit;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_DFL);
}

// The store's folder on a tiny memory disk, the old store on it, filled to the brim.
std::string fillATinyStoreDisk(StoreCrashTest& t, std::string& mounted) {
    const std::string folder = fs::path(t.folder / "save").string();
    const std::string old = engine::test::readWholeFile(folder + "/store.plist");
    fs::remove_all(folder);
    fs::create_directories(folder);
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=16k") != 0) {
        return "cannot mount a tiny tmpfs here (" + std::string(std::strerror(errno)) + ")";
    }
    mounted = folder;
    std::ofstream(folder + "/store.plist", std::ios::binary) << old;
    {
        std::ofstream filler(folder + "/filler", std::ios::binary);
        const std::string block(512, 'x');
        while (filler.write(block.data(), block.size()) && filler.flush()) {
        }
    }
    return "";
}

void emptyTheTinyStoreDisk(std::string& mounted) {
    fs::remove(mounted + "/filler");
}

INSTANTIATE_TEST_SUITE_P(Faults, StoreWriteFaultTest,
                         ::testing::Values(StoreWriteFault{"InjectedWriteError", "File too large",
                                                           limitTheFileSize, liftTheFileSizeLimit},
                                           StoreWriteFault{"FullDisk", "No space left on device",
                                                           fillATinyStoreDisk,
                                                           emptyTheTinyStoreDisk}),
                         testsupport::CaseName());

}  // namespace
