#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/Value.h"

namespace engine::test {

// The canonical JSON of a tree: the same text plist_to_json.py prints for the tree Python's
// plistlib reads (see the script for the format).
std::string canonicalJson(const Value& value);

// Runs plist_to_json.py on files and returns, for each file, its JSON or "ERROR: ...".
// nullopt when python3 cannot be run.
std::optional<std::map<std::string, std::string>> plistlibJson(
    const std::vector<std::string>& files);

// The fixture files tests/fixtures/plist/*.plist, sorted.
std::vector<std::string> plistFixturePaths();

// Whether a shell command can be found on PATH.
bool haveCommand(const std::string& name);

}  // namespace engine::test
