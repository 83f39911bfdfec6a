/*
 * Checks reading game files out of an app package instead of a disk folder. A search entry is
 * mapped to a package, and `FileUtils` is then asked for files by name as usual. Most of the tests
 * use a package held in memory, which counts reads and notes size queries, so they can tell
 * whether a refusal came before or after the package was touched. The last fixture puts SDL's file
 * access in the same place and compares with the files on disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <ostream>
#include <set>
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/io/PackedFiles.h"
#include "engine/platform/sdl/SdlPackedFiles.h"
#include "tests/engine/io/IoTestSupport.h"

namespace engine {
namespace {

// An app package held in memory; it notes every path it is asked about.
class MemoryPackage final : public PackedFiles {
public:
    // Contents by full package path, folder prefix included, such as "GameResources/a.txt".
    std::map<std::string, std::string> files;
    // Paths whose size is still reported but whose read fails, which sets a damaged file apart
    // from a missing one.
    std::set<std::string> unreadable;
    // Sizes the package reports in place of the contents' own.
    std::map<std::string, uint64_t> claimedSizes;
    // Mutable, like `reads`, because the overrides that record into them are const.
    mutable std::set<std::string> asked;
    mutable int reads = 0;

    // An empty result means the package has no such file. A claimed size stands in only for a path
    // that is in `files`.
    std::optional<uint64_t> sizeOf(const std::string& path) const override {
        asked.insert(path);
        const auto it = files.find(path);
        if (it == files.end())
            return std::nullopt;
        const auto claimed = claimedSizes.find(path);
        return claimed != claimedSizes.end() ? claimed->second : it->second.size();
    }
    // The count goes up before the outcome is known, so failed reads are counted too. `error` is
    // written without a null check, and `at` throws for a path not in `files`, so a caller has to
    // pass a string and ask `sizeOf` first.
    std::optional<std::string> read(const std::string& path, std::string* error) const override {
        ++reads;
        if (unreadable.count(path)) {
            *error = "cannot read (the package is damaged)";
            return std::nullopt;
        }
        return files.at(path);
    }
};

// The game's search entry mapped into the package, as the Android start-up hook does, with a
// disk folder of the same name beside the base folder that must never be read.
class FileUtilsPackageTest : public ::testing::Test {
protected:
    // `FileUtils` is one instance shared by all tests, so it is cleared before and after each of
    // them.
    void SetUp() override {
        files().reset();
        package_.files["GameResources/a.txt"] = "packed a";
        package_.files["GameResources/levels/kitchen/items.plist"] =
            "<plist><dict><key>n</key><integer>7</integer></dict></plist>";
        package_.files["GameResources/huge.jpg"] = "jpeg";
        // Four bytes of contents claim 2^40 = 1099511627776 bytes, the figure the failure table
        // expects in the message, so the size limit is tested without a large file.
        package_.claimedSizes["GameResources/huge.jpg"] = uint64_t{1} << 40;
        package_.files["GameResources/damaged.png"] = "png";
        package_.unreadable.insert("GameResources/damaged.png");
        // Same name as the packed file but other contents, so the text that comes back tells which
        // of the two was read.
        disk_.write("GameResources/a.txt", "disk a");
        disk_.write("GameResources/only_on_disk.txt", "disk only");
        disk_.write("Extra/b.txt", "extra b");
        files().setBaseFolder(disk_.path());
        // The mapping is keyed by the text of the entry, so it has to match the first search path
        // below letter for letter.
        files().mapSearchPathToPackage("../../Resources", "GameResources/", package_);
        files().setSearchPaths({"../../Resources", disk_ / "Extra"});
    }
    void TearDown() override { files().reset(); }

    static FileUtils& files() { return FileUtils::instance(); }

    MemoryPackage package_;
    test::TempFolder disk_;
};

TEST_F(FileUtilsPackageTest, FilesAreFoundAndReadInThePackageNotOnDisk) {
    EXPECT_TRUE(files().exists("a.txt"));
    EXPECT_EQ(files().readText("a.txt"), "packed a") << "the disk decoy was read";
    // "." and ".." are folded away before the package is asked, since the package knows its files
    // by exact path: levels/./kitchen/../kitchen becomes levels/kitchen.
    EXPECT_EQ(files().fullPathForFilename("levels/./kitchen/../kitchen/items.plist"),
              "packed:GameResources/levels/kitchen/items.plist");
    // The mapped entry is listed with the "packed:" mark and without the trailing slash it was
    // given; the second entry stays a plain disk path.
    EXPECT_EQ(files().resolvedSearchFolders(),
              (std::vector<std::string>{"packed:GameResources", disk_ / "Extra"}));
    EXPECT_FALSE(files().exists("only_on_disk.txt"))
        << "a package folder must not fall back to a disk folder of its name";
}

// The package has no b.txt, so the search goes on to the second entry, which is a real folder.
TEST_F(FileUtilsPackageTest, LaterDiskFoldersStillServeWhatThePackageLacks) {
    EXPECT_EQ(files().readText("b.txt"), "extra b");
}

TEST_F(FileUtilsPackageTest, PropertyListsParseFromThePackageUnderTheirOwnName) {
    const PlistResult result = files().readPlist("levels/kitchen/items.plist");
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.value.asDictionary().find("n")->asInt(), 7);
    // The optional second argument receives the file's raw text beside the parsed value.
    std::string text;
    ASSERT_TRUE(files().readPlist("levels/kitchen/items.plist", &text).ok());
    EXPECT_EQ(text, package_.files["GameResources/levels/kitchen/items.plist"]);
}

// One failing name and how far the request may get: `packageAsked` is for the size query,
// `packageRead` for the read itself.
struct PackageReadFailure {
    const char* name;
    std::string file;
    std::string error;  // how what the reader is told starts: the file's name first
    bool packageAsked;
    bool packageRead;
};

// gtest finds this by argument type and prints the short name in place of the struct's raw bytes.
void PrintTo(const PackageReadFailure& failure, std::ostream* out) {
    *out << failure.name;
}

class FileUtilsPackageFailureTest : public FileUtilsPackageTest,
                                    public ::testing::WithParamInterface<PackageReadFailure> {};

TEST_P(FileUtilsPackageFailureTest, TheReaderIsToldWhichFileAndWhy) {
    const PackageReadFailure& failure = GetParam();
    test::LogCapture log;
    std::string error;
    EXPECT_FALSE(files().readBytes(failure.file, &error));
    EXPECT_TRUE(error.starts_with(failure.error)) << error;
    const PlistResult plist = files().readPlist(failure.file);
    EXPECT_FALSE(plist.ok());
    EXPECT_TRUE(plist.error.starts_with(failure.error)) << plist.error;
    // These look at both calls above together, so "not read" means that neither `readBytes` nor
    // `readPlist` got as far as the contents.
    EXPECT_EQ(!package_.asked.empty(), failure.packageAsked) << "whether the package was asked";
    EXPECT_EQ(package_.reads > 0, failure.packageRead) << "whether the file was read";
}

// The flags follow the order of the checks. A climbing name is refused before the package is
// asked, a missing or oversized file after the size query, and a damaged one only when it is read.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileUtilsPackageFailureTest,
    ::testing::Values(
        PackageReadFailure{"Missing", "nothing.png", "nothing.png: not found in the search path",
                           true, false},
        PackageReadFailure{"ClimbsOutOfThePackageFolder", "../secret.txt",
                           "../secret.txt: the file name is refused because its \"..\" climbs "
                           "above the search folder",
                           false, false},
        PackageReadFailure{"LargerThanTheLimitIsRefusedUnread", "huge.jpg",
                           "huge.jpg: too large (1099511627776 bytes, the limit is ", true, false},
        PackageReadFailure{"DamagedInThePackage", "damaged.png",
                           "damaged.png: cannot read (the package is damaged)", true, true}),
    [](const auto& test) { return std::string(test.param.name); });

// SDL's file access as the package, over the project's own resources (on Android the same
// calls open the APK's assets).
class SdlPackedFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        files().reset();
        // The mapping leads to the absolute path of the source tree's Resources folder, so the
        // result does not depend on where the test is started.
        files().mapSearchPathToPackage("../../Resources",
                                       std::string(GLIMMER_SOURCE_DIR) + "/Resources", package_);
        files().setSearchPaths({"../../Resources"});
    }
    void TearDown() override { files().reset(); }
    static FileUtils& files() { return FileUtils::instance(); }

    SdlPackedFiles package_;
};

// One text file and one JPEG are compared byte for byte, so contents cut at a NUL or with changed
// line ends would show.
TEST_F(SdlPackedFilesTest, ReadsTheGamesFilesWhole) {
    for (const char* name : {"LevelListFile.plist", "SplashScreen.jpg"}) {
        const std::string onDisk =
            test::readWholeFile(std::string(GLIMMER_SOURCE_DIR) + "/Resources/" + name);
        ASSERT_FALSE(onDisk.empty()) << name;
        std::string error;
        const auto bytes = files().readBytes(name, &error);
        ASSERT_TRUE(bytes) << error;
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), onDisk) << name;
    }
    EXPECT_TRUE(files().readPlist("LevelListFile.plist").ok());
}

TEST_F(SdlPackedFilesTest, AFileThePackageLacksIsNotFound) {
    EXPECT_FALSE(files().exists("no-such-picture.png"));
    // The package is also asked directly, with full paths, because `FileUtils` would put its own
    // "not found" message in place of the package's.
    EXPECT_FALSE(package_.sizeOf(std::string(GLIMMER_SOURCE_DIR) + "/Resources/none.png"));
    std::string error;
    EXPECT_FALSE(package_.read(std::string(GLIMMER_SOURCE_DIR) + "/Resources/none.png", &error));
    EXPECT_TRUE(error.starts_with("cannot open (")) << error;
}

}  // namespace
}  // namespace engine
