/*
 * Checks how `FileUtils` finds, reads and writes files on disk. The fixture builds a small project
 * tree in a temporary folder and points the shared instance at it; the tests then set search paths
 * and compare found paths, contents and error texts. Names that would leave a search folder have
 * to be refused, and writes must either replace a file whole or leave it alone. A table of special
 * files, such as FIFOs and sockets, is run against readers and writers alike.
 */
#include "engine/io/FileUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>

#include "tests/engine/io/IoTestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A project-like tree:  build/release/ (the base folder), Resources/, Installed/, Extra/.
class FileUtilsTest : public ::testing::Test {
protected:
    // The shared instance is cleared first, so no search path or alias of an earlier test takes
    // part.
    void SetUp() override {
        files().reset();
        // This folder has to exist because relative search entries start from it:
        // "../../Resources" goes up from release and build to the root and then into Resources.
        fs::create_directories(root_ / "build/release");
        root_.write("Resources/a.txt", "resources a");
        root_.write("Resources/levels/kitchen/bg.jpg", "jpeg");
        root_.write("Resources/only_here.plist", "<plist><integer>7</integer></plist>");
        // The stray <true/> stands on the third line, which is the line number the parse error has
        // to name.
        root_.write("Resources/broken.plist", "<plist>\n<dict>\n<true/>\n</dict></plist>");
        root_.write("Extra/a.txt", "extra a");
        root_.write("Extra/b.txt", "extra b");
        root_.write("Installed/a.txt", "installed a");
        root_.write("secret.txt", "outside every search folder");
        files().setBaseFolder(root_ / "build/release");
    }
    void TearDown() override { files().reset(); }

    static FileUtils& files() { return FileUtils::instance(); }
    // Expected paths go through `canonical` because the temporary folder may itself lie behind a
    // symbolic link. It throws when the path does not exist, so it suits only files and folders
    // already made.
    std::string real(const std::string& relative) const {
        return fs::canonical(root_ / relative).string();
    }
    // The temporary files writeFileAtomically may have left in folder.
    static std::vector<std::string> leftovers(const std::string& folder) {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder)) {
            // Goes by the ".tmp-" in the name and looks at the folder's direct entries, so it has
            // to be given the folder the target file is in.
            if (entry.path().filename().string().find(".tmp-") != std::string::npos) {
                found.push_back(entry.path().string());
            }
        }
        return found;
    }

    test::TempFolder root_;
};

TEST_F(FileUtilsTest, RelativeEntriesResolveAgainstTheBaseFolder) {
    files().setSearchPaths({"../../Resources", "../../Extra", root_ / "Installed"});
    // The entries come back as they were given; the resolved folders are the absolute ones, in the
    // same order.
    EXPECT_EQ(files().searchPaths(),
              (std::vector<std::string>{"../../Resources", "../../Extra", root_ / "Installed"}));
    EXPECT_EQ(files().resolvedSearchFolders(),
              (std::vector<std::string>{real("Resources"), real("Extra"), real("Installed")}));
    // The root is the first resolved folder.
    EXPECT_EQ(files().resourceRoot(), real("Resources"));
}

TEST_F(FileUtilsTest, AnAliasReplacesTheEntryItNames) {
    files().setSearchPaths({"../../Resources", "../../Extra"});
    EXPECT_EQ(files().fullPathForFilename("a.txt"), real("Resources/a.txt"));
    // The alias is set after the search paths and after a.txt was already found once, so neither
    // the folder list nor an earlier answer may be kept from before it.
    files().mapSearchPath("../../Resources", root_ / "Installed");
    EXPECT_EQ(files().resolvedSearchFolders(),
              (std::vector<std::string>{real("Installed"), real("Extra")}));
    EXPECT_EQ(files().fullPathForFilename("a.txt"), real("Installed/a.txt"));
    EXPECT_EQ(files().resourceRoot(), real("Installed"));
}

TEST_F(FileUtilsTest, WithoutSearchPathsTheBaseFolderIsSearched) {
    EXPECT_EQ(files().resolvedSearchFolders(), std::vector<std::string>{real("build/release")});
    // With the base folder forgotten as well, the search falls back to the process's working
    // directory.
    files().reset();
    EXPECT_EQ(files().resolvedSearchFolders(),
              std::vector<std::string>{fs::current_path().string()});
}

TEST_F(FileUtilsTest, TheFirstFolderHoldingTheFileWins) {
    files().setSearchPaths({"../../Resources", "../../Extra"});
    // An empty `path` means the name must not be found, and the loop derives the expected answer
    // of `exists` from it. a.txt is in both folders, so its row shows that the earlier entry wins.
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"a.txt", real("Resources/a.txt")},
        {"b.txt", real("Extra/b.txt")},
        {"levels/kitchen/bg.jpg", real("Resources/levels/kitchen/bg.jpg")},
        {"levels/./kitchen//bg.jpg", real("Resources/levels/kitchen/bg.jpg")},
        {"levels/../a.txt", real("Resources/a.txt")},
        {"missing.txt", ""},
        {"levels", ""},  // a folder is not a file
    };
    for (const auto& c : cases) {
        EXPECT_EQ(files().fullPathForFilename(c.name), c.path) << c.name;
        EXPECT_EQ(files().exists(c.name), !c.path.empty()) << c.name;
    }
}

TEST_F(FileUtilsTest, NamesThatLeaveTheSearchFolderAreRefusedWithOneLogLine) {
    files().setSearchPaths({"../../Resources"});
    // `name` is a std::string so that it can hold a NUL: "a.txt\0.jpg" is given its length of 10,
    // as a C string it would end at a.txt, a file that does exist. The ".." rows are counted by
    // depth: levels/kitchen goes two down, three ".." go up, and the result is one level above the
    // folder.
    const struct {
        std::string name;
        const char* reason;
    } cases[] = {
        {real("secret.txt"), "it is an absolute path"},
        {"/etc/passwd", "it is an absolute path"},
        {"../secret.txt", "its \"..\" climbs above the search folder"},
        {"a/../../secret.txt", "its \"..\" climbs above the search folder"},
        {"levels/kitchen/../../../secret.txt", "climbs above the search folder"},
        {"./..", "climbs above the search folder"},
        {std::string("a.txt\0.jpg", 10), "it holds a NUL byte"},
        {"", "the name is empty"},
    };
    // A fresh capture for each name keeps the count of log lines to that name's own calls.
    for (const auto& c : cases) {
        test::LogCapture log;
        EXPECT_EQ(files().fullPathForFilename(c.name), "") << c.name;
        EXPECT_FALSE(files().exists(c.name));
        std::string error;
        EXPECT_FALSE(files().readBytes(c.name, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        const PlistResult plist = files().readPlist(c.name);
        EXPECT_NE(plist.error.find(c.reason), std::string::npos) << plist.error;
        // One line for each of the four calls, naming the name (NUL shown as \x00) and why.
        ASSERT_EQ(log.lines().size(), 4u) << log.joined();
        const std::string shown =
            c.name.find('\0') == std::string::npos ? c.name : "a.txt\\x00.jpg";
        EXPECT_NE(log.lines()[0].find("'" + shown + "'"), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.reason), std::string::npos) << log.lines()[0];
    }
}

TEST_F(FileUtilsTest, AReaderOfARefusedNameIsToldASentenceThatStartsWithTheName) {
    files().setSearchPaths({"../../Resources"});
    // The link inside Resources leads back to the root, so "out/secret.txt" has no ".." and names
    // a file that exists, yet it ends outside the folder. Checking the name alone would let it
    // through.
    fs::create_directory_symlink(root_.path(), root_ / "Resources/out");
    // Ordinary names start the sentence bare. The empty name and the one with a NUL are put in
    // quotes, and the NUL is written as \x00, so that they can be seen at all.
    const struct {
        std::string name;
        std::string problem;
    } cases[] = {
        {"../secret.txt",
         "../secret.txt: the file name is refused because its \"..\" climbs above the search "
         "folder"},
        {"/etc/passwd", "/etc/passwd: the file name is refused because it is an absolute path"},
        {"out/secret.txt",
         "out/secret.txt: the file name is refused because a symbolic link "
         "leads it out of " +
             real("Resources")},
        {std::string("a.txt\0.jpg", 10),
         "'a.txt\\x00.jpg': the file name is refused because it holds a NUL byte"},
        {"", "'': the file name is refused because the name is empty"},
    };
    for (const auto& c : cases) {
        test::LogCapture log;
        std::string error;
        EXPECT_FALSE(files().readText(c.name, &error));
        EXPECT_EQ(error, c.problem);
        EXPECT_EQ(files().readPlist(c.name).error, c.problem);
    }
}

// Missing files are an ordinary answer, told through the error text alone; the log is for names
// that are refused.
TEST_F(FileUtilsTest, AMissingFileIsNotLogged) {
    files().setSearchPaths({"../../Resources"});
    test::LogCapture log;
    std::string error;
    EXPECT_FALSE(files().readText("missing.txt", &error));
    EXPECT_EQ(error, "missing.txt: not found in the search path");
    EXPECT_EQ(files().readPlist("missing.plist").error,
              "missing.plist: not found in the search path");
    EXPECT_TRUE(log.lines().empty()) << log.joined();
}

TEST_F(FileUtilsTest, ReadsBytesTextAndPropertyLists) {
    files().setSearchPaths({"../../Resources", "../../Extra"});
    EXPECT_EQ(files().readText("b.txt"), "extra b");
    EXPECT_EQ(files().readBytes("levels/kitchen/bg.jpg"),
              (std::vector<uint8_t>{'j', 'p', 'e', 'g'}));
    // The list's top value is a bare integer, so a property list need not have a dictionary at its
    // root.
    EXPECT_EQ(files().readPlist("only_here.plist").value, Value(7));
    EXPECT_EQ(files().readPlist("broken.plist").error,
              "broken.plist:3: expected <key> inside <dict>, found <true>");
}

TEST_F(FileUtilsTest, ResetForgetsEverything) {
    files().setSearchPaths({"../../Resources"});
    files().mapSearchPath("../../Resources", root_ / "Installed");
    files().reset();
    EXPECT_THAT(files().searchPaths(), ::testing::IsEmpty());
    EXPECT_EQ(files().baseFolder(), "");
    // The same entry that was aliased to Installed now leads to Resources again, which shows that
    // the alias went with the reset and not just the search paths.
    files().setBaseFolder(root_ / "build/release");
    files().setSearchPaths({"../../Resources"});
    EXPECT_EQ(files().resourceRoot(), real("Resources"));
}

TEST_F(FileUtilsTest, WriteFileAtomicallyCreatesAndReplacesFiles) {
    const std::string path = root_ / "Resources/levels/layout.plist";
    std::string error;
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, std::string_view("first"), &error)) << error;
    EXPECT_EQ(test::readWholeFile(path), "first");
    ::chmod(path.c_str(), 0640);
    // The second write uses the overload for bytes, the first the one for text, so both are
    // covered, one making the file and one replacing it.
    const std::vector<uint8_t> bytes{'s', 'e', 'c', 'o', 'n', 'd'};
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, bytes, &error)) << error;
    EXPECT_EQ(test::readWholeFile(path), "second");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The contents arrive in a temporary file that is renamed over the old one, so the 0640 set
    // above survives only if it is carried over. The mask 07777 drops the file type bits from the
    // mode.
    EXPECT_EQ(info.st_mode & 07777, 0640u) << "the replaced file's permissions are kept";
    EXPECT_THAT(leftovers(root_ / "Resources/levels"), ::testing::IsEmpty());
}

TEST_F(FileUtilsTest, AFailedWriteLeavesTheOldFileWholeAndNoTemporaryFile) {
    const std::string old = root_.write("data/store.plist", "old contents");
    root_.write("data/plain_file", "not a folder");
    fs::create_directories(root_ / "data/folder_target/inside");
    // The rows fail at different stages. A plain file or nothing where the folder should be stops
    // the temporary file from being made, a folder as the target stops the rename, and a path
    // ending in a slash has no file name to write to.
    const struct {
        std::string path;
        const char* error;
    } cases[] = {
        {root_ / "data/plain_file/store.plist", "cannot create a temporary file"},
        {root_ / "data/missing_folder/store.plist", "cannot create a temporary file"},
        {root_ / "data/folder_target", "renaming the temporary file over it failed"},
        {root_ / "data/", "no file name"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(FileUtils::writeFileAtomically(c.path, std::string_view("new"), &error))
            << c.path;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
    // The folder that stood in the way still has its contents.
    EXPECT_TRUE(fs::is_directory(root_ / "data/folder_target/inside"));

    // A write that fails half-way (the file size limit is hit) must not touch the old file.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write return with the error "File
    // too large", which the message must quote.
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Just the soft limit is lowered, so it can be raised again afterwards. Four bytes are enough
    // to start writing the 24 characters but not to finish.
    small.rlim_cur = 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    // The result is kept and checked after the limit and the signal handler are restored, because
    // the limit holds for the whole process, including a report file that a failed check might
    // write to.
    const bool written =
        FileUtils::writeFileAtomically(old, std::string_view("much longer new contents"), &error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_NE(error.find("writing the temporary file failed (File too large)"), std::string::npos)
        << error;
    EXPECT_EQ(test::readWholeFile(old), "old contents");
    // The half-written temporary file has to be removed as well, not just left unused.
    EXPECT_THAT(leftovers(root_ / "data"), ::testing::IsEmpty());
}

// Things in a file's place that are no regular files. Opening a FIFO or a device waits for a
// peer or does what the device does, so each is refused at once, by readers and writers alike,
// with its kind named, and left as it was.
struct NotAFile {
    // A name for the test, a maker, and the exact reason that readers and writers must give.
    const char* name;
    // Makes the thing at path; an empty text, or why this machine cannot.
    std::function<std::string(const std::string& path)> make;
    const char* problem;
};

void PrintTo(const NotAFile& c, std::ostream* out) {
    *out << c.name;
}

// Makes a socket file by binding to the path. The address field has a small fixed size and needs
// room for the closing NUL, so a path of that size or longer is reported as a reason to skip.
std::string makeSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd < 0 || path.size() >= sizeof address.sun_path)
        return "no socket can be made here";
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // Binding creates the entry in the file system, and it stays after the descriptor is closed.
    // The test therefore finds a socket that nobody is listening on.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound ? "" : "no socket can be bound here";
}

// The device is reached through a symbolic link, so the kind has to be judged by what the link
// leads to. Reading /dev/zero would never come to an end.
const NotAFile kNotFiles[] = {
    {"Fifo",
     [](const std::string& path) { return ::mkfifo(path.c_str(), 0644) == 0 ? "" : "no FIFO"; },
     "it is a FIFO, not a regular file"},
    {"LinkToADevice",
     [](const std::string& path) {
         return ::symlink("/dev/zero", path.c_str()) == 0 ? "" : "no link";
     },
     "it is a character device, not a regular file"},
    {"Socket", makeSocket, "it is a socket, not a regular file"},
    {"Folder",
     [](const std::string& path) { return fs::create_directory(path) ? "" : "no folder"; },
     "it is a folder, not a regular file"},
};

class NotAFileTest : public FileUtilsTest, public ::testing::WithParamInterface<NotAFile> {};

TEST_P(NotAFileTest, IsRefusedAtOnceByReadersAndWritersAndLeftAsItWas) {
    const NotAFile& c = GetParam();
    const std::string path = root_ / "Resources/thing.plist";
    const std::string whyNot = c.make(path);
    // A system that cannot make this kind of file skips the case instead of failing it.
    if (!whyNot.empty())
        GTEST_SKIP() << whyNot;
    // `lstat` describes the entry itself, so for the link to the device it is the link that is
    // compared, not /dev/zero.
    struct stat before {};
    ASSERT_EQ(::lstat(path.c_str(), &before), 0);

    std::string error;
    EXPECT_FALSE(FileUtils::readFileAtPath(path, 1 << 20, &error));
    EXPECT_EQ(error, c.problem) << "read";
    // An ordinary open of a FIFO waits for the other end: "r" for a writer, "w" and "a" for a
    // reader. If the kind were checked too late, this loop would hang rather than fail.
    for (const char* mode : {"r", "w", "a"}) {
        error.clear();
        EXPECT_EQ(FileUtils::openRegularStream(path, mode, &error), nullptr) << mode;
        EXPECT_EQ(error, c.problem) << "opened with \"" << mode << "\"";
    }
    files().setSearchPaths({root_ / "Resources"});
    // Through the search path the same reason is given with the resource's name in front, while
    // the calls above give it bare.
    EXPECT_EQ(files().readPlist("thing.plist").error, std::string("thing.plist: ") + c.problem)
        << "a resource of this name";
    EXPECT_FALSE(files().exists("thing.plist"));
    error.clear();
    // Renaming a temporary file over a FIFO or a socket would succeed and replace it, so the write
    // has to look at the target's kind first.
    EXPECT_FALSE(FileUtils::writeFileAtomically(path, std::string_view("new"), &error));
    EXPECT_NE(error.find("cannot write " + path + ": "), std::string::npos) << error;

    struct stat after {};
    ASSERT_EQ(::lstat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode) << "left as it was";
    // An unchanged inode number shows that the entry was not swapped for a new one, which an equal
    // mode alone would not prove.
    EXPECT_EQ(after.st_ino, before.st_ino) << "left as it was";
    EXPECT_TRUE(leftovers(root_ / "Resources").empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotAFileTest, ::testing::ValuesIn(kNotFiles),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(FileUtilsTest, OpenRegularMakesAndAppendsToRegularFiles) {
    const std::string path = root_ / "Resources/log.txt";
    // The file is opened anew for each line: the first "a" has to create it, and the second has to
    // keep what is there.
    for (const char* line : {"one\n", "two\n"}) {
        std::string error;
        std::FILE* file = FileUtils::openRegularStream(path, "a", &error);
        ASSERT_NE(file, nullptr) << error;
        std::fputs(line, file);
        std::fclose(file);
    }
    EXPECT_EQ(test::readWholeFile(path), "one\ntwo\n");
    // The error argument may be left out. Opening with "w" and closing at once writes nothing, so
    // an empty file shows that the open itself cut the old text.
    std::FILE* file = FileUtils::openRegularStream(path, "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_EQ(test::readWholeFile(path), "") << "\"w\" empties the file";
}

}  // namespace
}  // namespace engine
