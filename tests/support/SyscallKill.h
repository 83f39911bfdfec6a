#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace testsupport {

// How a traced run of some work ended.
struct TracedRun {
    bool ok = false;      // the tracing itself worked and the work, when not killed, succeeded
    std::string problem;  // why not; begins with "ptrace is not allowed" where tracing is barred
    size_t stops = 0;     // system-call stops passed (two per call: entry and exit)
    bool killed = false;  // killed at the stop asked for, before the work was done
};

// Forks a child that runs `work` (its result is the child's exit status, 0 for success) while
// stopping at every entry to and exit from a system call of any of its threads, and kills it with
// SIGKILL on reaching stop `killAt` (never when it is SIZE_MAX). The child leaves with _exit:
// nothing of the parent's state is torn down twice.
TracedRun runKilledAtStop(size_t killAt, const std::function<int()>& work);

}  // namespace testsupport
