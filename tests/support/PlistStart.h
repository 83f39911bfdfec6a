#pragma once

#include <string>

namespace testsupport {

// The lines of a property list file before its root value.
inline const std::string kPlistStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";

}  // namespace testsupport
