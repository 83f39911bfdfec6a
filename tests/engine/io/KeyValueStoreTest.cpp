/*
 * Checks how KeyValueStore loads, changes and saves integers in a property-list file, and what it
 * does when that file is missing, damaged or not a regular file. The store is one shared instance:
 * setFilePath() loads the file, setInteger() changes memory and has the file written, and flush()
 * tells whether the writing worked. reset() drops the values and the path but leaves the file, so
 * a reset followed by setFilePath() plays the part of a new session.
 */
#include "engine/io/KeyValueStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "engine/io/FileWriter.h"
#include "engine/io/PlistReader.h"
#include "tests/engine/io/IoTestSupport.h"

namespace engine {
namespace {

class KeyValueStoreTest : public ::testing::Test {
protected:
    // The store outlives each test, so it is cleared on both sides: no values or path come in from
    // an earlier test, and none point into a folder about to be removed.
    void SetUp() override { store().reset(); }
    void TearDown() override { store().reset(); }
    static KeyValueStore& store() { return KeyValueStore::instance(); }

    test::TempFolder folder_;
};

TEST_F(KeyValueStoreTest, ValuesSurviveIntoTheNextSession) {
    const std::string path = folder_ / "data/glimmerfind/progress.plist";  // folders created
    store().setFilePath(path);
    store().setInteger("H1", 3);
    store().setInteger("", 7);
    // The key has characters that XML must escape and one outside ASCII. The value is the smallest
    // 64-bit integer, written as a subtraction because 9223372036854775808 does not fit a signed
    // literal.
    store().setInteger("clé & <b>", -9223372036854775807 - 1);
    // A second set replaces the value, 3 by 5, but the key keeps its first place, as the order of
    // keys checked below shows.
    store().setInteger("H1", 5);
    FileWriter::instance().waitUntilIdle();
    ASSERT_TRUE(std::filesystem::exists(path)) << "every change is written once the writer is done";

    store().reset();  // as a new process would start
    // With memory shown to be empty, the values found after the next setFilePath() can only come
    // from the file.
    EXPECT_EQ(store().getInteger("H1"), 0);
    store().setFilePath(path);
    EXPECT_EQ(store().getInteger("H1"), 5);
    EXPECT_EQ(store().getInteger(""), 7);
    EXPECT_EQ(store().getInteger("clé & <b>"), -9223372036854775807 - 1);
    EXPECT_EQ(store().getInteger("never saved"), 0);
    EXPECT_EQ(store().getInteger("never saved", -1), -1);

    // The file is a plain property-list dictionary of integers, in the order first set.
    const PlistResult file = PlistReader::readFile(path);
    ASSERT_TRUE(file.ok()) << file.error;
    EXPECT_EQ(file.value.asDictionary().keys(), (std::vector<std::string>{"H1", "", "clé & <b>"}));
    EXPECT_EQ(file.value["H1"], Value(5));
}

TEST_F(KeyValueStoreTest, WithoutAFileTheStoreLivesInMemory) {
    store().setInteger("k", 4);
    EXPECT_EQ(store().getInteger("k"), 4);
    // With no path there is nothing to write, and that counts as success.
    EXPECT_TRUE(store().flush());
}

TEST_F(KeyValueStoreTest, AMissingFileIsAnEmptyStoreWithoutComplaint) {
    test::LogCapture log;
    store().setFilePath(folder_ / "none.plist");
    EXPECT_EQ(store().getInteger("k", 11), 11);
    EXPECT_TRUE(log.lines().empty()) << log.joined();
}

TEST_F(KeyValueStoreTest, ADamagedFileIsLoggedAndTheStoreStartsEmpty) {
    // The cases go from text that is not XML, through a cut-off document, a wrong root and a wrong
    // value type, to an empty file. Each problem is a part of the expected log line, not the whole
    // of it.
    const struct {
        const char* contents;
        const char* problem;
    } cases[] = {
        {"not xml at all", "unexpected text 'not xml at all' outside the <plist> element"},
        {"<plist><dict><key>k</key><integer>1</integer>", "malformed XML"},
        {"<plist><array><integer>1</integer></array></plist>", "expected a <dict> of integers"},
        {"<plist><dict><key>k</key><string>1</string></dict></plist>",
         "the value of key 'k' is not an <integer>"},
        {"", "expected a <plist> element, found none"},
    };
    for (const auto& c : cases) {
        const std::string path = folder_.write("store.plist", c.contents);
        test::LogCapture log;
        store().setInteger("left over", 1);  // in memory only: no file yet
        // Loading replaces what memory held, even when the file is unusable: "left over" must be
        // gone afterwards, not merged in.
        store().setFilePath(path);
        EXPECT_EQ(store().getInteger("k", -1), -1) << c.contents;
        EXPECT_EQ(store().getInteger("left over", -1), -1) << c.contents;
        // One damaged file gives one line, which names both the path and the problem.
        ASSERT_EQ(log.lines().size(), 1u) << log.joined();
        EXPECT_NE(log.lines()[0].find(path), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.problem), std::string::npos) << log.lines()[0];
        store().reset();
    }
}

TEST_F(KeyValueStoreTest, TheNextWriteReplacesADamagedFile) {
    const std::string path = folder_.write("store.plist", "<plist><dict>");
    test::LogCapture log;
    store().setFilePath(path);
    store().setInteger("k", 2);
    // No flush() comes before this reset, so the test also requires that a pending write is not
    // lost by it.
    store().reset();
    store().setFilePath(path);
    EXPECT_EQ(store().getInteger("k"), 2);
}

TEST_F(KeyValueStoreTest, TheFirstWriteKeepsADamagedFileAsideWhole) {
    const std::string path = folder_.write("store.plist", "<plist><dict><key>H1</key>");
    // The first name for a kept file is already taken, so the store has to move on to "-2" and
    // leave the earlier one untouched.
    folder_.write("store.plist.unreadable", "an earlier damaged store");
    store().setFilePath(path);
    EXPECT_EQ(test::readWholeFile(path), "<plist><dict><key>H1</key>") << "reading changes nothing";
    test::LogCapture log;
    store().setInteger("k", 2);
    EXPECT_TRUE(store().flush());
    EXPECT_EQ(test::readWholeFile(path + ".unreadable-2"), "<plist><dict><key>H1</key>")
        << "the damaged file is kept whole";
    EXPECT_EQ(test::readWholeFile(path + ".unreadable"), "an earlier damaged store");
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines()[0],
              "KeyValueStore: kept the damaged " + path + " as " + path + ".unreadable-2");
    // By now the file at path is a good one written by the store, so a second write has nothing to
    // keep aside. Another copy would have been named "-3".
    store().setInteger("k", 3);
    store().flush();
    EXPECT_FALSE(std::filesystem::exists(path + ".unreadable-3")) << "kept aside once";
    store().reset();
    store().setFilePath(path);
    EXPECT_EQ(store().getInteger("k"), 3);
}

TEST_F(KeyValueStoreTest, AFailedWriteIsLoggedAndTheValueKeptInMemory) {
    // A plain file used as a parent folder makes it impossible to create anything below it,
    // whatever the user's permissions.
    const std::string blocker = folder_.write("plain_file", "x");
    // The first case fails at the file system. The second fails earlier, at the text: XML 1.0 has
    // no way to hold U+0007, even escaped.
    const struct {
        std::string path;
        std::string key;
        const char* problem;
    } cases[] = {
        {blocker + "/store.plist", "k", "cannot create a temporary file"},
        {folder_ / "store.plist", "bell\x07", "holds character U+0007"},
    };
    for (const auto& c : cases) {
        // Resetting before the new capture begins keeps anything the previous case still logs out
        // of this one's count.
        store().reset();
        store().setFilePath(c.path);
        test::LogCapture log;
        store().setInteger(c.key, 8);
        EXPECT_EQ(store().getInteger(c.key), 8);
        EXPECT_FALSE(store().flush());
        // One set and one flush leave exactly two lines, and the first already gives path and
        // cause.
        ASSERT_EQ(log.lines().size(), 2u) << log.joined();
        EXPECT_NE(log.lines()[0].find(c.path), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.problem), std::string::npos) << log.lines()[0];
    }
}

TEST_F(KeyValueStoreTest, AStoreThatIsNoRegularFileIsReportedAndNeverWrittenOver) {
    const std::string fifo = folder_ / "fifo.plist";
    // Opening a FIFO for reading normally blocks until a writer appears, so a store that simply
    // opened the path would hang the test here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string folder = folder_ / "folder.plist";
    // The inner folder gives the last check something to find if the outer one were emptied or
    // replaced.
    std::filesystem::create_directories(folder + "/inside");
    const struct {
        std::string path;
        const char* problem;
    } cases[] = {
        {fifo, "(it is a FIFO, not a regular file)"},
        {folder, "(it is a folder, not a regular file)"},
    };
    for (const auto& c : cases) {
        // symlink_status looks at the path itself without following links. Renaming a new file
        // over the FIFO would succeed and turn its type into a regular file, which the comparison
        // below would catch.
        const auto kindBefore = std::filesystem::symlink_status(c.path).type();
        test::LogCapture log;
        store().setFilePath(c.path);  // returns at once: a FIFO is never waited on
        EXPECT_EQ(store().getInteger("k", -1), -1) << "the store starts empty";
        ASSERT_EQ(log.lines().size(), 1u) << log.joined();
        EXPECT_NE(log.lines()[0].find("KeyValueStore: cannot read " + c.path + " " + c.problem),
                  std::string::npos)
            << log.lines()[0];
        EXPECT_NE(log.lines()[0].find("leaves the file as it is"), std::string::npos)
            << log.lines()[0];

        store().setInteger("k", 4);
        EXPECT_EQ(store().getInteger("k"), 4) << "the value lives in memory";
        EXPECT_FALSE(store().flush()) << "a flush says the file was not written";
        EXPECT_EQ(std::filesystem::symlink_status(c.path).type(), kindBefore)
            << c.path << " is left as it was";
        store().reset();
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/inside"));
}

}  // namespace
}  // namespace engine
