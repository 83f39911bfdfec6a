#pragma once

#include <functional>
#include <string>

namespace testsupport {

// Runs `body` in a forked child with a mount namespace of its own (inside a user namespace of
// its own when not root, so that it may mount): what the body mounts is seen by no other process
// and goes with the child. The child's test failures are printed as they happen; *passed says
// whether there were none. Returns an empty text once the body ran, else why the kernel refused
// the namespace (the body did not run).
std::string runWithPrivateMounts(const std::function<void()>& body, bool* passed);

// Inside runWithPrivateMounts: makes folder read-only with a read-only bind mount of itself, so
// that root cannot write into it either. Empty, or why not.
std::string mountReadOnly(const std::string& folder);

}  // namespace testsupport
