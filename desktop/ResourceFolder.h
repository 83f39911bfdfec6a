#pragma once

#include <optional>
#include <string>

// Picks the folder the desktop game reads its resources from, and refuses one that is not a
// game's resource folder at all. (A folder with some of the game's files is taken: each missing
// file is said when it is asked for.)
class ResourceFolder final {
public:
    // The files of which a resource folder holds at least one.
    static constexpr const char* kCatalogue = "LevelListFile.plist";
    static constexpr const char* kSplashPicture = "SplashScreen.jpg";

    struct Places {
        std::string option;            // --resources, or empty
        std::string executableFolder;  // the folder the running executable is in
        std::string buildFolder;       // the build tree's folder of executables
        std::string buildResources;    // the resources a binary in the build tree reads
        std::string installed;         // the installed resources, relative to executableFolder
    };

    // The option's folder when it is given; else buildResources when the executable lies in
    // buildFolder; else executableFolder joined with installed. Nullopt, with *error naming
    // the folder and what it lacks, when that folder holds neither the catalogue nor the
    // splash picture.
    static std::optional<std::string> choose(const Places& places, std::string* error);
};
