/*
 * Forks a child that moves into its own mount namespace and runs the body there, with two ways
 * back to the parent. A pipe carries the reason when the namespace cannot be set up, and the exit
 * status carries the test result. The parent reads the pipe to its end before reaping the child,
 * and any text in it means the body never ran.
 */
#include "tests/support/PrivateMounts.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace testsupport {
namespace {

bool writeProcFile(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    // The kernel judges the text at the write itself, so flush before the stream's state is read.
    out.flush();
    return static_cast<bool>(out);
}

// Enters the namespaces in the child; empty, or why not.
std::string enterPrivateMounts() {
    // Read before unshare: in a new user namespace the ids show as unmapped until the maps are
    // written.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid == 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            return std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
    } else {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("unshare(CLONE_NEWUSER | CLONE_NEWNS): ") + std::strerror(errno);
        // Without privilege, gid_map is refused until setgroups is denied, so that comes first.
        // For uid 1000 the map reads "0 1000 1": root inside is 1000 outside, for one id.
        if (!writeProcFile("/proc/self/setgroups", "deny") ||
            !writeProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !writeProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
            return "cannot map the user into its namespace";
        }
    }
    // Nothing mounted from here on reaches the namespace the child came from.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("cannot make the mounts private: ") + std::strerror(errno);
    return {};
}

}  // namespace

std::string runWithPrivateMounts(const std::function<void()>& body, bool* passed) {
    *passed = false;
    int refusal[2];
    if (::pipe(refusal) != 0)
        return std::string("pipe: ") + std::strerror(errno);
    // Text still buffered at the fork would be printed by both processes.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(refusal[0]);
        ::close(refusal[1]);
        return std::string("fork: ") + std::strerror(errno);
    }
    if (child == 0) {
        ::close(refusal[0]);
        const std::string why = enterPrivateMounts();
        if (!why.empty()) {
            [[maybe_unused]] const ssize_t ignored = ::write(refusal[1], why.data(), why.size());
            ::_exit(3);
        }
        ::close(refusal[1]);
        body();
        // _exit does not flush stdio.
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    ::close(refusal[1]);
    std::string why;
    char buffer[256];
    // Ends when the child closes its write end, before the body starts.
    for (ssize_t n; (n = ::read(refusal[0], buffer, sizeof buffer)) > 0;)
        why.append(buffer, static_cast<size_t>(n));
    ::close(refusal[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!why.empty())
        return "the kernel refused a private mount namespace (" + why + ")";
    *passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return {};
}

std::string mountReadOnly(const std::string& folder) {
    if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0)
        return "cannot bind " + folder + " (" + std::strerror(errno) + ")";
    // A bind mount ignores MS_RDONLY when first made, so a remount sets it.
    if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        return "cannot make " + folder + " read-only (" + std::strerror(errno) + ")";
    return {};
}

}  // namespace testsupport
