#pragma once

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

namespace testsupport {

// A virtual X display of its own (Xvfb, with Mesa drawing OpenGL and OpenGL ES on the
// processor), started for a test that draws with a GPU renderer and stopped with it. SDL is
// pointed at it (DISPLAY, SDL_VIDEODRIVER=x11) while it runs.
class XvfbDisplay final {
public:
    XvfbDisplay() {
        // Mesa's drivers stay loaded once used, so that what they keep for the process's life
        // is theirs by name when the leak checker looks.
        for (const char* library : {"libGLX_mesa.so.0", "libEGL_mesa.so.0",
                                    "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(library, RTLD_NOW | RTLD_NODELETE);
        int pipeFds[2];
        if (pipe(pipeFds) != 0) {
            error_ = "no pipe for Xvfb";
            return;
        }
        const std::string fd = std::to_string(pipeFds[1]);
        // -displayfd: Xvfb picks a free display number and writes it to the pipe once ready.
        const char* argv[] = {"Xvfb",        "-displayfd", fd.c_str(), "-screen",  "0",
                              "1024x768x24", "-nolisten",  "tcp",      "-noreset", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned =
            posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipeFds[1]);
        if (spawned != 0) {
            error_ = "cannot start Xvfb (apt-get install xvfb)";
            pid_ = -1;
            close(pipeFds[0]);
            return;
        }
        std::string number;
        char c;
        while (read(pipeFds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(pipeFds[0]);
        if (number.empty()) {
            error_ = "Xvfb started but named no display";
            return;
        }
        display_ = ":" + number;
        savedDisplay_ = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
        savedDriver_ = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
        setenv("DISPLAY", display_.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    ~XvfbDisplay() {
        if (!display_.empty()) {
            restore("DISPLAY", savedDisplay_);
            restore("SDL_VIDEODRIVER", savedDriver_);
        }
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool ready() const { return !display_.empty(); }
    // Why it is not ready.
    const std::string& error() const { return error_; }

private:
    static void restore(const char* name, const std::string& value) {
        if (value.empty())
            unsetenv(name);
        else
            setenv(name, value.c_str(), 1);
    }

    pid_t pid_ = -1;
    std::string display_;
    std::string error_;
    std::string savedDisplay_;
    std::string savedDriver_;
};

}  // namespace testsupport
