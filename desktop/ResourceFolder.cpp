/*
 * Settles on one folder by a fixed precedence, resolves its path and accepts it if it holds at
 * least one of two marker files. A folder that fails is reported; the next candidate is not tried.
 */
#include "ResourceFolder.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The path with symbolic links and "." or ".." resolved as far as it exists.
fs::path resolved(const std::string& path) {
    std::error_code ec;
    // The tail of the path need not exist. On an error the path is only tidied as text, with links
    // left unresolved.
    fs::path full = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? fs::path(path).lexically_normal() : full;
}

bool isRegularFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

}  // namespace

std::optional<std::string> ResourceFolder::choose(const Places& places, std::string* error) {
    // Both sides of the build folder test are resolved, so a link or ".." cannot make equal
    // folders look different.
    fs::path folder;
    if (!places.option.empty())
        folder = resolved(places.option);
    else if (!places.buildFolder.empty() &&
             resolved(places.executableFolder) == resolved(places.buildFolder))
        folder = resolved(places.buildResources);
    else
        folder = resolved((fs::path(places.executableFolder) / places.installed).string());

    if (isRegularFile(folder / kCatalogue) || isRegularFile(folder / kSplashPicture))
        return folder.string();
    *error = folder.string() + " is not the game's resource folder: it has no " + kCatalogue +
             " and no " + kSplashPicture +
             (places.option.empty() ? " (--resources DIR names the folder to use)" : "");
    return std::nullopt;
}
