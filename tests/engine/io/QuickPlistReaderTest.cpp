#include "engine/io/QuickPlistReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/io/FullPlistReader.h"

namespace engine {
namespace {

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every property list the game ships is of the shape the quick reader is for; one it gives up
// on is read again from the start by the full reader, which costs the load time it exists to
// save, and no other test would notice.
TEST(QuickPlistReaderTest, ReadsEveryShippedPropertyListAsTheFullReaderDoes) {
    size_t read = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(GLIMMER_SOURCE_DIR) / "Resources")) {
        if (entry.path().extension() != ".plist") {
            continue;
        }
        const std::string text = readAll(entry.path());
        const std::string name = entry.path().filename().string();
        const PlistResult full = FullPlistReader::read(text, name);
        ASSERT_TRUE(full.ok()) << full.error;
        const std::optional<Value> quick = QuickPlistReader::read(text);
        ASSERT_TRUE(quick.has_value()) << "the quick reader gave up on " << entry.path();
        EXPECT_EQ(*quick, full.value) << "the readers read " << entry.path() << " differently";
        ++read;
    }
    EXPECT_NE(read, 0U) << "no property list found under Resources/";
}

}  // namespace
}  // namespace engine
