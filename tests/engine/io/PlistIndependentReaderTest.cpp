// Python's plistlib (and libplist's plistutil, where installed) must read our fixtures and
// the files we write to the same trees our reader gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/io/PlistWriter.h"
#include "tests/engine/io/IoTestSupport.h"
#include "tests/engine/io/PlistJson.h"

namespace engine {
namespace {

// EXPECT marks the test as failed but does not stop it, so the caller still gets a value to go on
// with.
Value readOurs(const std::string& path) {
    const PlistResult result = PlistReader::readFile(path);
    EXPECT_TRUE(result.ok()) << result.error;
    return result.value;
}

// Writes every fixture's tree with PlistWriter into folder; returns the written paths with
// the trees they hold.
std::vector<std::pair<std::string, Value>> writeFixtures(const test::TempFolder& folder) {
    std::vector<std::pair<std::string, Value>> written;
    for (const std::string& path : test::plistFixturePaths()) {
        Value tree = readOurs(path);
        const std::optional<std::string> text = PlistWriter::write(tree);
        EXPECT_TRUE(text) << path;
        // Only the file name is kept. The fixtures all come from one folder, so no two outputs
        // share a name.
        const std::string out = folder / std::filesystem::path(path).filename().string();
        EXPECT_TRUE(FileUtils::writeFileAtomically(out, text.value_or("")));
        // The tree is moved only now, after the writer has used it.
        written.emplace_back(out, std::move(tree));
    }
    return written;
}

TEST(PlistIndependentReaderTest, OurReaderAgreesWithPlistlibOnEveryFixture) {
    const std::vector<std::string> paths = test::plistFixturePaths();
    // A lower bound on the number of fixtures keeps the loop below from passing because it found
    // nothing to compare.
    ASSERT_GE(paths.size(), 8u);
    const auto theirs = test::plistlibJson(paths);
    if (!theirs) {
        GTEST_SKIP() << "python3 is not available";
    }
    for (const std::string& path : paths) {
        // at() throws for an absent key, so a file that the script left out stops the test here
        // with its path.
        ASSERT_TRUE(theirs->count(path)) << path;
        EXPECT_EQ(test::canonicalJson(readOurs(path)), theirs->at(path)) << path;
    }
}

// The comparison is with the tree in memory, not with our own reading of the written file, so a
// mistake shared by our writer and reader would still show.
TEST(PlistIndependentReaderTest, PlistlibReadsWhatWeWriteAsTheSameTree) {
    // The folder has to live until plistlib has read the files, since its destructor deletes them.
    test::TempFolder folder;
    const auto written = writeFixtures(folder);
    std::vector<std::string> paths;
    for (const auto& [path, tree] : written) {
        paths.push_back(path);
    }
    const auto theirs = test::plistlibJson(paths);
    if (!theirs) {
        GTEST_SKIP() << "python3 is not available";
    }
    for (const auto& [path, tree] : written) {
        ASSERT_TRUE(theirs->count(path)) << path;
        EXPECT_EQ(test::canonicalJson(tree), theirs->at(path)) << path;
    }
}

// plistutil converts our XML to a binary plist, which plistlib then reads.
TEST(PlistIndependentReaderTest, LibplistReadsWhatWeWriteAsTheSameTree) {
    // Both commands are checked first, so any failure after this point counts as a failure and not
    // as a reason to skip.
    if (!test::haveCommand("plistutil") || !test::haveCommand("python3")) {
        GTEST_SKIP() << "plistutil or python3 is not available";
    }
    test::TempFolder folder;
    std::vector<std::string> binaries;
    std::vector<Value> trees;
    for (const auto& [path, tree] : writeFixtures(folder)) {
        // The suffix is added to the full name, as in "a.plist.bin", so the XML input is not
        // overwritten.
        const std::string binary = path + ".bin";
        const std::string command =
            "plistutil -i '" + path + "' -o '" + binary + "' -f bin >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        // binaries and trees grow together, so index i means the same fixture in both.
        binaries.push_back(binary);
        trees.push_back(tree);
    }
    const auto theirs = test::plistlibJson(binaries);
    // python3 is known to be there, so an empty result means that the script could not be run or
    // did not succeed.
    ASSERT_TRUE(theirs);
    for (size_t i = 0; i < binaries.size(); ++i) {
        ASSERT_TRUE(theirs->count(binaries[i])) << binaries[i];
        EXPECT_EQ(test::canonicalJson(trees[i]), theirs->at(binaries[i])) << binaries[i];
    }
}

}  // namespace
}  // namespace engine
