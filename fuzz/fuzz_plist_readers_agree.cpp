// Feeds arbitrary bytes to the quick and the full property-list reader, which must agree: the
// same tree, or the same error. The quick reader has no errors of its own: where it cannot or
// does not read a text it gives up and PlistReader gives the full reader's error, the very text
// that names the source, the line and the problem. So the two agree on an input when the quick
// reader gives up, or when it gives a tree and the full reader gives that same tree: equal
// Values (NaN equals NaN) whose written texts are equal too, which also tells -0 from 0 and
// keeps the order of dictionary keys. A tree where the full reader gives an error, or another
// tree, is a disagreement.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/FullPlistReader.h"
#include "engine/io/PlistWriter.h"
#include "engine/io/QuickPlistReader.h"

namespace {

std::string written(const engine::Value& tree) {
    std::string error;
    const std::optional<std::string> text = engine::PlistWriter::write(tree, &error);
    return text ? *text : "(cannot write the tree: " + error + ")";
}

[[noreturn]] void disagree(const char* what, std::string_view input, const std::string& detail) {
    std::fprintf(stderr, "the readers disagree: %s\n%s\n--- input:\n%.*s\n", what, detail.c_str(),
                 static_cast<int>(input.size()), input.data());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::optional<engine::Value> quick = engine::QuickPlistReader::read(input);
    if (!quick) {
        return 0;
    }
    const engine::PlistResult full = engine::FullPlistReader::read(input, "fuzz.plist");
    if (!full.ok()) {
        disagree("the quick reader gives a tree where the full reader gives an error", input,
                 full.error + "\n--- the quick reader's tree:\n" + written(*quick));
    }
    const std::string quickText = written(*quick);
    const std::string fullText = written(full.value);
    if (!(*quick == full.value) || quickText != fullText) {
        disagree("the readers give different trees", input,
                 "--- quick:\n" + quickText + "\n--- full:\n" + fullText);
    }
    return 0;
}
