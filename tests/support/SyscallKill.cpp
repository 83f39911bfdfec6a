#include "tests/support/SyscallKill.h"

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <set>

namespace testsupport {
namespace {

// Kills every thread of `child` and reaps them all.
void killAndReap(pid_t child) {
    ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(-1, &status, __WALL) > 0) {
    }
}

}  // namespace

TracedRun runKilledAtStop(size_t killAt, const std::function<int()>& work) {
    TracedRun run;
    const pid_t child = ::fork();
    if (child < 0) {
        run.problem = std::string("fork failed: ") + std::strerror(errno);
        return run;
    }
    if (child == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            ::_exit(3);
        ::raise(SIGSTOP);
        ::_exit(work());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
        run.problem = "the child did not stop for the tracer";
        return run;
    }
    if (::ptrace(PTRACE_SETOPTIONS, child, nullptr,
                 reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL |
                                         PTRACE_O_TRACECLONE)) != 0) {
        run.problem = std::string("ptrace is not allowed here: ") + std::strerror(errno);
        killAndReap(child);
        return run;
    }
    // Every thread of the child is traced; a new one first stops with a SIGSTOP of its own.
    std::set<pid_t> threads{child};
    pid_t stopped = child;
    int pending = 0;  // a signal to hand on to the stopped thread
    while (true) {
        if (::ptrace(PTRACE_SYSCALL, stopped, nullptr,
                     reinterpret_cast<void*>(intptr_t{pending})) != 0 &&
            errno != ESRCH) {  // a thread may die of its process's end before it is resumed
            run.problem = std::string("PTRACE_SYSCALL failed: ") + std::strerror(errno);
            killAndReap(child);
            return run;
        }
        pending = 0;
        do {
            stopped = ::waitpid(-1, &status, __WALL);
            if (stopped < 0) {
                run.problem = "lost the child";
                return run;
            }
            if (stopped != child && (WIFEXITED(status) || WIFSIGNALED(status)))
                threads.erase(stopped);  // one thread ended; the others go on
        } while (stopped != child && (WIFEXITED(status) || WIFSIGNALED(status)));
        if (WIFEXITED(status)) {
            run.ok = WEXITSTATUS(status) == 0;
            if (!run.ok)
                run.problem = "the child failed with " + std::to_string(WEXITSTATUS(status));
            killAndReap(child);
            return run;
        }
        if (WIFSIGNALED(status)) {
            run.problem = "the child died of signal " + std::to_string(WTERMSIG(status));
            killAndReap(child);
            return run;
        }
        const int signal = WSTOPSIG(status);
        if (signal == (SIGTRAP | 0x80)) {
            if (run.stops++ == killAt) {
                killAndReap(child);
                run.ok = run.killed = true;
                return run;
            }
        } else if (status >> 16 == PTRACE_EVENT_CLONE) {
            // The new thread reports its own first stop.
        } else if (signal == SIGSTOP && threads.insert(stopped).second) {
            // A new thread's first stop.
        } else {
            pending = signal;
        }
    }
}

}  // namespace testsupport
