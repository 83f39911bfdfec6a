// Feeds arbitrary bytes to the property-list reader. Whatever it accepts must survive a round
// trip: writing the tree and reading the text back gives an equal tree (NaN equals NaN).
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/io/PlistReader.h"
#include "engine/io/PlistWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const engine::PlistResult first = engine::PlistReader::parse({data, size}, "fuzz.plist");
    if (!first.ok()) {
        if (!first.value.isNull() || first.error.rfind("fuzz.plist:", 0) != 0) {
            std::fprintf(stderr, "a failed read must give a null value and name the source: %s\n",
                         first.error.c_str());
            std::abort();
        }
        return 0;
    }
    std::string error;
    const std::optional<std::string> text = engine::PlistWriter::write(first.value, &error);
    if (!text) {
        std::fprintf(stderr, "cannot write a tree the reader accepted: %s\n", error.c_str());
        std::abort();
    }
    const engine::PlistResult second = engine::PlistReader::parse(*text, "rewritten.plist");
    if (!second.ok()) {
        std::fprintf(stderr, "cannot read what the writer wrote: %s\n%s\n", second.error.c_str(),
                     text->c_str());
        std::abort();
    }
    if (!(second.value == first.value)) {
        std::fprintf(stderr, "the round trip changed the tree:\n%s\n", text->c_str());
        std::abort();
    }
    return 0;
}
