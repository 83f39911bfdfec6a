#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/testing/Script.h"

namespace engine {

class Harness;

// Runs a script against a harness. Built-in commands:
//   wait SECONDS, tap X Y, press X Y, move X Y, release X Y,
//   drag X1 Y1 X2 Y2 SECONDS, pinch X1 Y1 X2 Y2 FROM TO SECONDS (two fingers FROM apart about
//   (X1, Y1) move until they are TO apart about (X2, Y2)), wheel X Y NOTCHES,
//   key NAME (e.g. "ctrl+z", "shift+up"),
//   screenshot NAME, background, foreground, quit.
// Coordinates are design units (origin bottom-left, y up). The game may add
// commands of its own. Every command is checked (name, argument count and
// numbers) before the first one runs.
class ScriptRunner final {
public:
    struct Command {
        size_t minArgs = 0;
        size_t maxArgs = 0;
        size_t numericArgs = 0;  // how many leading arguments must be numbers
        // Runs the line; false with `error` set stops the run.
        std::function<bool(const Script::Line& line, std::string* error)> run;
    };

    // The widest spread of a pinch's fingers, and the longest turn of the wheel, a line may ask.
    static constexpr double kLongestSpread = 10000;
    static constexpr double kMostNotches = 100;

    ScriptRunner(Harness& harness, std::string outputFolder);

    void addCommand(const std::string& name, Command command);

    // Checks the whole script, then runs it until its end, `quit`, or the game
    // ending itself. Returns false with `error` ("<source>:<line>: ...") on a
    // bad line.
    bool run(const Script& script, std::string* error);

    // Why the run ended: "quit", "game" or "end of script".
    const std::string& endReason() const { return endReason_; }

private:
    bool check(const Script& script, std::string* error) const;

    Harness& harness_;
    std::string outputFolder_;
    std::map<std::string, Command> commands_;
    std::string endReason_;
    bool quit_ = false;
};

}  // namespace engine
