/*
 * Runs a script against the harness through a table that maps command words to handlers. A run has
 * two passes: the first checks every line, and only when all of them hold does the second call the
 * handlers in script order. The handlers read their numbers and key names without testing them, so
 * they depend on the first pass. A handler stops the run either by failing with a message or, for
 * a normal end, by setting the quit flag that the loop looks at after each line.
 */
#include "engine/testing/ScriptRunner.h"

#include <cmath>
#include <string>

#include "engine/base/EventLog.h"
#include "engine/input/KeyPress.h"
#include "engine/Stage.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// Puts the place first and the offending line last, as in "demo.txt:3: unknown command 'tpa': tpa
// 10 20".
std::string lineError(const Script& script, const Script::Line& line, const std::string& problem) {
    return script.sourceName() + ":" + std::to_string(line.number) + ": " + problem + ": " +
           line.text;
}

// Reads arguments `first` and `first + 1` as x and y. Both must already have passed as numbers,
// because dereferencing an empty optional is undefined behaviour.
Vec2 point(const Script::Line& line, size_t first) {
    return Vec2(static_cast<float>(*Script::number(line, first)),
                static_cast<float>(*Script::number(line, first + 1)));
}

// Accepts 1 to 100 ASCII letters, digits, '-', '_' and '.'. No slash passes, so the name cannot
// point into another folder, and refusing a leading dot rules out ".", ".." and hidden files.
bool isPlainName(const std::string& name) {
    if (name.empty() || name.size() > 100)
        return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!ok)
            return false;
    }
    return name.front() != '.';
}

}  // namespace

ScriptRunner::ScriptRunner(Harness& harness, std::string outputFolder)
    : harness_(harness), outputFolder_(std::move(outputFolder)) {
    // Builds a command that takes exactly `args` arguments, all of them numbers, and cannot fail.
    // Commands with a text argument or an error to report fill in Command themselves.
    auto simple = [](size_t args, auto action) {
        return Command{args, args, args, [action](const Script::Line& line, std::string*) {
                           action(line);
                           return true;
                       }};
    };
    addCommand("wait", simple(1, [this](const Script::Line& l) {
                   harness_.advance(*Script::number(l, 0));
               }));
    addCommand("tap", simple(2, [this](const Script::Line& l) { harness_.tap(point(l, 0)); }));
    addCommand("press", simple(2, [this](const Script::Line& l) { harness_.press(point(l, 0)); }));
    addCommand("move", simple(2, [this](const Script::Line& l) { harness_.move(point(l, 0)); }));
    addCommand("release",
               simple(2, [this](const Script::Line& l) { harness_.release(point(l, 0)); }));
    addCommand("drag", simple(5, [this](const Script::Line& l) {
                   harness_.drag(point(l, 0), point(l, 2), *Script::number(l, 4));
               }));
    // Arguments 0 to 3 are the two centres, 4 and 5 the spreads at the start and the end, and 6
    // the seconds. The range tests in check() rely on these positions.
    addCommand("pinch", simple(7, [this](const Script::Line& l) {
                   harness_.pinch(point(l, 0), point(l, 2),
                                  static_cast<float>(*Script::number(l, 4)),
                                  static_cast<float>(*Script::number(l, 5)), *Script::number(l, 6));
               }));
    addCommand("wheel", simple(3, [this](const Script::Line& l) {
                   harness_.wheel(point(l, 0), static_cast<float>(*Script::number(l, 2)));
               }));
    // The argument is a name, so no leading number is required; check() has already made sure that
    // fromName knows it.
    addCommand("key", Command{1, 1, 0, [this](const Script::Line& l, std::string*) {
                                  harness_.key(*KeyPress::fromName(l.args[0]));
                                  return true;
                              }});
    addCommand("background",
               simple(0, [this](const Script::Line&) { harness_.enterBackground(); }));
    addCommand("foreground",
               simple(0, [this](const Script::Line&) { harness_.enterForeground(); }));
    // Only sets the flag; run() leaves its loop once this handler has returned.
    addCommand("quit", simple(0, [this](const Script::Line&) { quit_ = true; }));
    addCommand("screenshot",
               Command{1, 1, 0, [this](const Script::Line& l, std::string* error) {
                           // The name becomes a file in the output folder, nothing else.
                           if (!isPlainName(l.args[0])) {
                               *error = "a screenshot name is letters, digits, '-', '_' and '.'";
                               return false;
                           }
                           const std::string path = outputFolder_ + "/" + l.args[0] + ".png";
                           std::string problem;
                           if (!harness_.screenshot(path, &problem)) {
                               *error = "cannot write " + path + " (" + problem + ")";
                               return false;
                           }
                           return true;
                       }});
}

// A second command of the same name replaces the first, built-in ones included. The extra tests in
// check() go by name, so a replacement for "key", "pinch", "wheel", "wait" or "drag" must keep the
// argument layout they read.
void ScriptRunner::addCommand(const std::string& name, Command command) {
    commands_[name] = std::move(command);
}

// Stops at the first bad line and reports that one. The order of the tests matters: the argument
// count comes before the numbers, and both come before the tests by name, which index and
// dereference without looking again.
bool ScriptRunner::check(const Script& script, std::string* error) const {
    for (const Script::Line& line : script.lines()) {
        auto it = commands_.find(line.command);
        if (it == commands_.end()) {
            *error = lineError(script, line, "unknown command '" + line.command + "'");
            return false;
        }
        const Command& c = it->second;
        if (line.args.size() < c.minArgs || line.args.size() > c.maxArgs) {
            *error = lineError(script, line, "wrong number of arguments");
            return false;
        }
        // The second bound serves commands with optional arguments: with minArgs 1, maxArgs 3 and
        // numericArgs 3, a line with one argument has only that one tested.
        for (size_t i = 0; i < c.numericArgs && i < line.args.size(); ++i) {
            if (!Script::number(line, i)) {
                *error = lineError(script, line, "'" + line.args[i] + "' is not a number");
                return false;
            }
        }
        if (line.command == "key" && !KeyPress::fromName(line.args[0])) {
            *error = lineError(script, line,
                               "unknown key '" + line.args[0] +
                                   "' (a key such as z, left, f11 or enter, after any of ctrl+, "
                                   "shift+ and alt+)");
            return false;
        }
        if (line.command == "pinch") {
            for (size_t i : {4, 5}) {
                const double spread = *Script::number(line, i);
                if (spread < 0 || spread > kLongestSpread) {
                    *error = lineError(script, line,
                                       "a spread must lie between 0 and " +
                                           std::to_string(static_cast<int>(kLongestSpread)));
                    return false;
                }
            }
        }
        if (line.command == "wheel" && std::abs(*Script::number(line, 2)) > kMostNotches) {
            *error = lineError(script, line,
                               "a wheel turn must lie between -" +
                                   std::to_string(static_cast<int>(kMostNotches)) + " and " +
                                   std::to_string(static_cast<int>(kMostNotches)) + " notches");
            return false;
        }
        if (line.command == "wait" || line.command == "drag" || line.command == "pinch") {
            // The duration is the last argument of all three commands: index 0 for wait, 4 for
            // drag and 6 for pinch. The upper limit is one day.
            const double seconds = *Script::number(line, line.args.size() - 1);
            if (seconds < 0 || seconds > 86400) {
                *error = lineError(script, line, "seconds must lie between 0 and 86400");
                return false;
            }
        }
    }
    return true;
}

// A script that fails its check has run none of its commands, and the end reason stays empty. A
// handler that fails leaves the reason empty too, but the lines before it have taken effect.
bool ScriptRunner::run(const Script& script, std::string* error) {
    quit_ = false;
    endReason_.clear();
    if (!check(script, error))
        return false;
    for (const Script::Line& line : script.lines()) {
        // An earlier line may have ended the game. The remaining lines are then skipped, and the
        // run still counts as a success.
        if (Stage::instance()->hasEnded())
            break;
        std::string problem;
        if (!commands_.at(line.command).run(line, &problem)) {
            *error = lineError(script, line, problem);
            return false;
        }
        if (quit_)
            break;
    }
    // The quit flag is asked first, so a `quit` line is the reported reason even if the game has
    // ended as well. A game that ends during the last line is still reported as "game".
    endReason_ = quit_ ? "quit" : Stage::instance()->hasEnded() ? "game" : "end of script";
    EventLog::record("quit", {{"reason", endReason_}});
    return true;
}

}  // namespace engine
