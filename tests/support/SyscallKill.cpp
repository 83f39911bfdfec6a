#include "tests/support/SyscallKill.h"

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace testsupport {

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
                 reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL)) != 0) {
        run.problem = std::string("ptrace is not allowed here: ") + std::strerror(errno);
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return run;
    }
    int pending = 0;  // a signal to hand on to the child
    while (true) {
        if (::ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(intptr_t{pending})) !=
            0) {
            run.problem = std::string("PTRACE_SYSCALL failed: ") + std::strerror(errno);
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return run;
        }
        pending = 0;
        if (::waitpid(child, &status, 0) != child) {
            run.problem = "lost the child";
            return run;
        }
        if (WIFEXITED(status)) {
            run.ok = WEXITSTATUS(status) == 0;
            if (!run.ok)
                run.problem = "the child failed with " + std::to_string(WEXITSTATUS(status));
            return run;
        }
        if (WIFSIGNALED(status)) {
            run.problem = "the child died of signal " + std::to_string(WTERMSIG(status));
            return run;
        }
        if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
            if (run.stops++ == killAt) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                run.ok = run.killed = true;
                return run;
            }
        } else {
            pending = WSTOPSIG(status);
        }
    }
}

}  // namespace testsupport
