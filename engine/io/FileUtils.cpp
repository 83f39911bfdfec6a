/*
 * Finds files by name through an ordered list of search folders, on disk or in a package, reads
 * them whole within a size limit, and replaces files in one step. Names go through locate, which
 * refuses some and turns the rest into full paths; the readers then load that path, and a
 * "packed:" prefix sends them to the package. The folder list is worked out on first use and
 * cached in resolved_, so whatever changes its inputs also clears it. The functions that take a
 * path use it as given, without the search.
 */
#include "engine/io/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/PackedFiles.h"
#include "engine/io/XmlText.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Reads errno as it stands, so a caller that makes another system call first has to save and
// restore it.
std::string errnoText() {
    return std::strerror(errno);
}

// The start of a search folder, and of the full paths found in it, that lies in the package.
constexpr std::string_view kPackedPrefix = "packed:";

bool isPacked(std::string_view path) {
    return path.starts_with(kPackedPrefix);
}

std::string tooLargeProblem(uint64_t size, size_t maxBytes) {
    return "too large (" + std::to_string(size) + " bytes, the limit is " +
           std::to_string(maxBytes) + ")";
}

// Absolute, with symbolic links of the existing part resolved as the system would.
std::string normalizedFolder(const fs::path& folder) {
    std::error_code error;
    fs::path result = fs::weakly_canonical(fs::absolute(folder, error), error);
    // When the links cannot be resolved, the path is only tidied as text.
    if (error) {
        result = fs::absolute(folder, error).lexically_normal();
    }
    std::string text = result.string();
    // staysInside expects a '/' right after the folder's text, so a trailing one has to go; the
    // root "/" keeps its own.
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

// Why a name from a data file may not be looked up, or empty when it may.
std::string refusalReason(std::string_view name) {
    if (name.empty()) {
        return "the name is empty";
    }
    // System calls take the path as a C string and would stop at the NUL, opening a different name
    // from the one checked.
    if (name.find('\0') != std::string_view::npos) {
        return "it holds a NUL byte";
    }
    if (name.front() == '/') {
        return "it is an absolute path";
    }
    // Counts how many folders below the search folder the name has gone. "a/../b" runs 1, 0, 1 and
    // passes; "a/../../b" reaches -1 at its second ".." and is refused, even though it goes down
    // again afterwards.
    long depth = 0;
    size_t start = 0;
    // After a trailing '/', start equals the size and substr gives an empty part, which changes
    // nothing; the next start is past the size and ends the loop.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) {
            end = name.size();
        }
        const std::string_view part = name.substr(start, end - start);
        if (part == "..") {
            if (--depth < 0) {
                return "its \"..\" climbs above the search folder";
            }
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return {};
}

// Whether path, with every symbolic link on it followed, still lies inside folder (a
// normalized absolute path).
bool staysInside(const std::string& path, const std::string& folder) {
    std::error_code error;
    const std::string real = fs::canonical(path, error).string();
    if (error) {
        return false;
    }
    // The root already ends in '/', so the test below, which looks for one after the folder's
    // text, would reject everything in it.
    if (folder == "/") {
        return true;
    }
    // The '/' keeps "/data/res2/x" from counting as inside "/data/res".
    return real.size() > folder.size() && real.compare(0, folder.size(), folder) == 0 &&
           real[folder.size()] == '/';
}

// stat follows links, so a link to a regular file counts; where the link leads is for staysInside
// to judge.
bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The kind of a file that is not a regular one, for messages.
std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

std::string refusalOfKind(const std::string& kind) {
    return "it is " + kind + ", not a regular file";
}

// A write may take fewer bytes than asked, so it goes on from where the last one stopped, and an
// interrupted call is repeated. On false, errno tells the cause and part of the data may be
// written.
bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t count = ::write(fd, data, size);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += count;
        size -= static_cast<size_t>(count);
    }
    return true;
}

// The start of the name of a temporary file that a write of target makes beside it; six
// random characters follow.
std::string temporaryPrefix(const fs::path& target) {
    // For "save.xml" this is ".save.xml.tmp-". The writer and removeLeftoverTemporaries both build
    // on it, so the clean-up recognises what the writer leaves.
    std::string prefix = ".";
    prefix += target.filename().string();
    prefix += ".tmp-";
    return prefix;
}

// Callers may pass null when they do not want the text.
void setError(std::string* error, std::string text) {
    if (error) {
        *error = std::move(text);
    }
}

// What a reader of the refused name is told: like every read error, the name first.
std::string refusalProblem(std::string_view name, const std::string& reason) {
    std::string ignored;
    // An empty name, or one that XmlText does not report as carriable, is shown in its quoted
    // form.
    const std::string shown = !name.empty() && XmlText::isCarriable(name, ignored)
                                  ? std::string(name)
                                  : XmlText::quoted(name);
    return shown + ": the file name is refused because " + reason;
}

}  // namespace

// One object for the whole process, built at the first call.
FileUtils& FileUtils::instance() {
    static FileUtils fileUtils;
    return fileUtils;
}

void FileUtils::setBaseFolder(std::string path) {
    baseFolder_ = std::move(path);
    resolved_.clear();
}

void FileUtils::setSearchPaths(std::vector<std::string> entries) {
    searchPaths_ = std::move(entries);
    resolved_.clear();
}

void FileUtils::mapSearchPath(std::string entry, std::string folder) {
    aliases_[std::move(entry)] = std::move(folder);
    resolved_.clear();
}

// Keeps only the address of `packed`, which must outlive the lookups and reads made through it.
// There is one such pointer, so a later call changes the package for the entries mapped earlier as
// well.
void FileUtils::mapSearchPathToPackage(std::string entry, std::string folder,
                                       const PackedFiles& packed) {
    // locate puts its own '/' between folder and name.
    while (!folder.empty() && folder.back() == '/') {
        folder.pop_back();
    }
    aliases_[std::move(entry)] = std::string(kPackedPrefix) + folder;
    packed_ = &packed;
    resolved_.clear();
}

std::vector<std::string> FileUtils::resolvedSearchFolders() const {
    // The code below adds at least one folder, so an empty list can only mean that it has not been
    // worked out yet.
    if (!resolved_.empty()) {
        return resolved_;
    }
    const fs::path base = baseFolder_.empty() ? fs::path(".") : fs::path(baseFolder_);
    if (searchPaths_.empty()) {
        resolved_.push_back(normalizedFolder(base));
    }
    for (const std::string& entry : searchPaths_) {
        const auto alias = aliases_.find(entry);
        // Kept as it is: normalizing would treat the "packed:" text as a relative disk path and
        // put the working folder before it.
        if (alias != aliases_.end() && isPacked(alias->second)) {
            resolved_.push_back(alias->second);
            continue;
        }
        // An alias stands in for the whole entry and is not joined to the base folder. An entry
        // without one is taken below the base, unless it is absolute, in which case the path join
        // drops the base.
        resolved_.push_back(
            normalizedFolder(alias != aliases_.end() ? fs::path(alias->second) : base / entry));
    }
    return resolved_;
}

// The list has at least one folder, so front() is valid; it is a "packed:" path when the first
// entry is mapped to the package.
std::string FileUtils::resourceRoot() const {
    return resolvedSearchFolders().front();
}

// The first folder that holds the name as a regular file wins. An empty result means failure,
// explained in `problem` if given. `missing` is set only when the name was neither refused nor
// found as something other than a regular file, and it is not cleared otherwise, so the caller
// must start it at false.
std::string FileUtils::locate(std::string_view name, std::string* problem, bool* missing) const {
    const std::string reason = refusalReason(name);
    if (!reason.empty()) {
        Log::write("FileUtils: refused the file name " + XmlText::quoted(name) + ": " + reason);
        if (problem) {
            *problem = refusalProblem(name, reason);
        }
        return {};
    }
    // Called to fill the cache; the loop then walks resolved_ itself.
    resolvedSearchFolders();
    std::string irregular;  // the first search folder's entry of the name that is no regular file
    for (const std::string& folder : resolved_) {
        if (isPacked(folder)) {
            // The package holds no links and no folders to stat; the name stays inside it.
            std::string path = folder + "/" + fs::path(name).lexically_normal().string();
            // The package knows its files without the prefix, so it is cut off for the question
            // but kept in the path returned, where isPacked looks for it.
            if (packed_ && packed_->sizeOf(path.substr(kPackedPrefix.size()))) {
                return path;
            }
            continue;
        }
        std::string path = (fs::path(folder) / name).lexically_normal().string();
        if (!isRegularFile(path)) {
            // Only remembered for the message: a later folder may still hold a regular file of
            // this name.
            if (irregular.empty())
                irregular = irregularKind(path);
            continue;
        }
        // A link that leads outside ends the search at once, and later folders are not tried.
        if (!staysInside(path, folder)) {
            const std::string why = "a symbolic link leads it out of " + folder;
            Log::write("FileUtils: refused the file name " + XmlText::quoted(name) + ": " + why);
            if (problem) {
                *problem = refusalProblem(name, why);
            }
            return {};
        }
        return path;
    }
    if (!irregular.empty()) {
        if (problem) {
            *problem = std::string(name) + ": " + refusalOfKind(irregular);
        }
        return {};
    }
    if (problem) {
        *problem = std::string(name) + ": not found in the search path";
    }
    if (missing) {
        *missing = true;
    }
    return {};
}

std::string FileUtils::fullPathForFilename(std::string_view name) const {
    return locate(name, nullptr);
}

// A refused name counts as not existing, and the refusal is still logged.
bool FileUtils::exists(std::string_view name) const {
    return !locate(name, nullptr).empty();
}

std::optional<std::vector<uint8_t>> FileUtils::readBytes(std::string_view name,
                                                         std::string* error) const {
    // The whole file is read as text first and then copied, so both copies are in memory for a
    // moment.
    std::optional<std::string> text = readText(name, error);
    if (!text) {
        return std::nullopt;
    }
    return std::vector<uint8_t>(text->begin(), text->end());
}

std::optional<std::string> FileUtils::readText(std::string_view name, std::string* error) const {
    const std::string path = locate(name, error);
    if (path.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> text = readLocated(path, kMaxFileBytes, error);
    // Problems from locate already begin with the name, those from readLocated do not.
    if (!text && error) {
        *error = std::string(name) + ": " + *error;
    }
    return text;
}

// When `text` is given it receives the file's contents, even if they then fail to parse; if the
// file cannot be found or read, it is left untouched.
PlistResult FileUtils::readPlist(std::string_view name, std::string* text) const {
    std::string problem;
    bool missing = false;
    const std::string path = locate(name, &problem, &missing);
    if (path.empty()) {
        return {Value(), problem, missing};
    }
    // Nobody wants the contents, so the reader can take a disk file by its path; a packed path
    // means nothing to the file system and goes through readLocated.
    if (!text && !isPacked(path)) {
        return PlistReader::readFile(path, name);
    }
    std::optional<std::string> contents = readLocated(path, PlistReader::kMaxBytes, &problem);
    if (!contents) {
        return {Value(), std::string(name) + ": " + problem};
    }
    if (!text) {
        return PlistReader::parse(std::string_view(*contents), name);
    }
    *text = std::move(*contents);
    // Parsed from the caller's string, since `contents` has just been moved from.
    return PlistReader::parse(std::string_view(*text), name);
}

std::optional<std::string> FileUtils::readLocated(const std::string& path, size_t maxBytes,
                                                  std::string* error) const {
    if (!isPacked(path)) {
        return readFileAtPath(path, maxBytes, error);
    }
    const std::string inPackage = path.substr(kPackedPrefix.size());
    const std::optional<uint64_t> size = packed_ ? packed_->sizeOf(inPackage) : std::nullopt;
    if (!size) {
        setError(error, "cannot open (it is no longer in the package)");
        return std::nullopt;
    }
    // Checked before the read, so an oversized entry is not loaded at all.
    if (*size > maxBytes) {
        setError(error, tooLargeProblem(*size, maxBytes));
        return std::nullopt;
    }
    return packed_->read(inPackage, error);
}

// Also empty when stat fails, so an empty result does not prove that the file is there.
std::string FileUtils::irregularKind(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode))
        return {};
    return kindOf(info.st_mode);
}

// Returns a descriptor that the caller must close, or -1 with `error` set.
int FileUtils::openRegular(const std::string& path, int flags, std::string* error) {
    // Non-blocking, so that opening a FIFO or a device returns at once; the descriptor's kind
    // is then checked on the descriptor itself, which no later rename can change.
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        // irregularKind calls stat, which may overwrite the errno that the message needs.
        const int savedErrno = errno;
        // Some kinds fail in open itself, such as a socket or a folder opened for writing; naming
        // the kind says more than the system's text.
        const std::string kind = irregularKind(path);
        errno = savedErrno;
        setError(error, kind.empty() ? "cannot open (" + errnoText() + ")" : refusalOfKind(kind));
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        setError(error, refusalOfKind(kindOf(info.st_mode)));
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The non-blocking flag served only the open and has been taken off, so reads and writes on
    // the descriptor wait as usual.
    return fd;
}

std::FILE* FileUtils::openRegularStream(const std::string& path, const char* mode,
                                        std::string* error) {
    // Looks for 'w', then 'a', and otherwise reads; a 'b' makes no difference. The open flags and
    // the stream mode are set in pairs because fdopen needs a mode that the descriptor allows.
    const std::string_view kind(mode);
    int flags = O_RDONLY;
    const char* streamMode = "r";
    if (kind.find('w') != std::string_view::npos) {
        flags = O_WRONLY | O_CREAT | O_TRUNC;
        streamMode = "w";
    } else if (kind.find('a') != std::string_view::npos) {
        flags = O_WRONLY | O_CREAT | O_APPEND;
        streamMode = "a";
    }
    const int fd = openRegular(path, flags, error);
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, streamMode);
    // On success the stream owns the descriptor and fclose closes it; on failure it is still ours
    // to close.
    if (!file) {
        setError(error, "cannot open (" + errnoText() + ")");
        ::close(fd);
    }
    return file;
}

std::optional<std::string> FileUtils::readFileAtPath(const std::string& path, size_t maxBytes,
                                                     std::string* error) {
    const int fd = openRegular(path, O_RDONLY, error);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        setError(error, "cannot read (" + errnoText() + ")");
        ::close(fd);
        return std::nullopt;
    }
    const auto size = static_cast<uint64_t>(info.st_size);
    // Checked before the buffer is allocated, so a huge file costs no memory.
    if (size > maxBytes) {
        ::close(fd);
        setError(error, tooLargeProblem(size, maxBytes));
        return std::nullopt;
    }
    // The size is fixed here: bytes added to the file during the read are left out.
    std::string text(static_cast<size_t>(size), '\0');
    size_t done = 0;
    while (done < text.size()) {
        // A read may return less than asked, so each one continues at `done` until the buffer is
        // full.
        const ssize_t count = ::read(fd, text.data() + done, text.size() - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            setError(error, "cannot read (" + errnoText() + ")");
            ::close(fd);
            return std::nullopt;
        }
        if (count == 0) {
            text.resize(done);  // the file shrank while being read
            break;
        }
        done += static_cast<size_t>(count);
    }
    ::close(fd);
    return text;
}

// Writes a temporary file beside the target and renames it over the target, so a reader opening
// the path finds either the old contents or all of the new. Being in the same folder keeps both on
// one file system, which rename needs. The order is write, flush, close, rename: renaming before
// the flush could leave the name on incomplete data after a power loss. A failure before the
// rename leaves the target as it was.
bool FileUtils::writeFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                                    std::string* error) {
    const fs::path target(path);
    // A path that ends in '/', such as "saves/", names no file.
    if (!target.has_filename()) {
        setError(error, "cannot write " + path + ": no file name");
        return false;
    }
    // A rename would put the file in place of a FIFO, device or socket (a folder refuses it).
    if (const std::string kind = irregularKind(path); !kind.empty() && kind != "a folder") {
        setError(error,
                 "cannot write " + path + ": " + refusalOfKind(kind) + "; it is left as it is");
        return false;
    }
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // mkstemp replaces the six X's in this string itself, so afterwards it holds the real name for
    // the rename and the unlink.
    std::string temporary = (folder / (temporaryPrefix(target) + "XXXXXX")).string();
    // mkstemp, then close-on-exec: Android's C library has mkostemp only from API 23.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        setError(error, "cannot write " + path + ": cannot create a temporary file in " +
                            folder.string() + " (" + errnoText() + ")");
        return false;
    }
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);  // cannot fail on a descriptor just opened
    // The message is built before unlink, which could change errno. It returns false so that a
    // failing step can report, clean up and leave in one statement.
    const auto failure = [&](const std::string& step) {
        setError(error, "cannot write " + path + ": " + step + " failed (" + errnoText() + ")");
        ::unlink(temporary.c_str());
        return false;
    };
    // Keep the permissions of the file replaced; a new file gets the usual 0666 less umask.
    struct stat old {};
    mode_t mode;
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        // The mask keeps the permission, set-id and sticky bits and drops the file type.
        mode = old.st_mode & 07777;
    } else {
        // The umask can be read only by setting it, so it is put back at once. With a umask of 022
        // a new file gets 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // mkstemp makes the file readable and writable by its owner alone, so the mode has to be set
    // explicitly.
    if (::fchmod(fd, mode) != 0 || !writeAll(fd, bytes.data(), bytes.size())) {
        const int savedErrno = errno;
        ::close(fd);
        errno = savedErrno;
        return failure("writing the temporary file");
    }
    if (::fsync(fd) != 0) {
        // close may change errno, and the message should give the cause of the failed flush.
        const int savedErrno = errno;
        ::close(fd);
        errno = savedErrno;
        return failure("flushing the temporary file");
    }
    // Some file systems report a failed write only at close, so this too stops the rename.
    if (::close(fd) != 0) {
        return failure("closing the temporary file");
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        return failure("renaming the temporary file over it");
    }
    // Make the rename itself durable; a folder that cannot be synced is no failure of the write.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

// Passes the same bytes on without a copy and without a terminating NUL.
bool FileUtils::writeFileAtomically(const std::string& path, std::string_view text,
                                    std::string* error) {
    return writeFileAtomically(
        path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error);
}

// Deletes what interrupted writes of `path` left behind and returns how many files went. It cannot
// tell a leftover from the temporary file of a write still under way, so it must not run during
// one.
size_t FileUtils::removeLeftoverTemporaries(const std::string& path) {
    const fs::path target(path);
    const std::string prefix = temporaryPrefix(target);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    size_t removed = 0;
    std::error_code error;
    // An error in listing the folder, such as its not existing, ends the scan quietly with the
    // count so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code ignored;
        // Both length and prefix must match: for "save.xml" the prefix has 14 characters, so only
        // names of 20 qualify. A file that cannot be removed is skipped and not counted.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
            it->is_regular_file(ignored) && fs::remove(it->path(), ignored)) {
            ++removed;
        }
    }
    return removed;
}

// With all settings gone, the next lookup searches the working folder alone. The package pointer
// goes together with the aliases that lead to it.
void FileUtils::reset() {
    baseFolder_.clear();
    searchPaths_.clear();
    aliases_.clear();
    packed_ = nullptr;
    resolved_.clear();
}

}  // namespace engine
