/*
 * Checks how a text script is parsed and run against the stage. A script is parsed with a source
 * name, and the runner either carries it out or returns false and fills in an error that points at
 * the offending line. The error cases are a table run through one parameterised test, while the
 * remaining tests look at the parsed lines, the stage clock and the recorded events.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/testing/Harness.h"
#include "engine/testing/Script.h"
#include "engine/testing/ScriptRunner.h"
#include "tests/support/CaseName.h"
#include "tests/support/StageFixture.h"

namespace engine {
namespace {

struct BadLine {
    const char* name;
    const char* script;
    const char* expected;  // part of the error
};

// Combines the stage fixture, which supplies the harness and output folder, with one table row per
// test.
class ScriptErrorTest : public testsupport::StageFixture,
                        public ::testing::WithParamInterface<BadLine> {};

TEST_P(ScriptErrorTest, NamesTheLineAndItsText) {
    ScriptRunner runner(*harness, outputFolder());
    std::string error;
    EXPECT_FALSE(runner.run(Script::parse(GetParam().script, "demo.txt"), &error));
    // Looks for a substring, so a row may give the full message or just the part that matters.
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptErrorTest,
    ::testing::Values(
        BadLine{"UnknownCommand", "wait 1\nfly 3 4\n",
                "demo.txt:2: unknown command 'fly': fly 3 4"},
        BadLine{"TooFewArguments", "# comment\n\ntap 10\n",
                "demo.txt:3: wrong number of arguments: tap 10"},
        BadLine{"AWordForANumber", "tap ten 20", "demo.txt:1: 'ten' is not a number"},
        BadLine{"NotANumberForSeconds", "wait nan", "'nan' is not a number"},
        BadLine{"NegativeSeconds", "wait -1", "seconds must lie between"},
        BadLine{"TooManySecondsForADrag", "drag 1 2 3 4 1e9", "seconds must lie between"},
        BadLine{"TooManySecondsForAPinch", "pinch 1 2 3 4 5 6 1e9", "seconds must lie between"},
        BadLine{"ANegativeSpread", "pinch 1 2 3 4 -5 6 1", "a spread must lie between 0 and"},
        BadLine{"AWheelTurnPastAllUse", "wheel 1 2 1e9", "a wheel turn must lie between"},
        BadLine{"APinchWithoutItsSeconds", "pinch 1 2 3 4 5 6", "wrong number of arguments"},
        BadLine{"AScreenshotNameLeavingItsFolder", "screenshot ../escape", "a screenshot name is"},
        BadLine{"AnArgumentTooMany", "quit now", "wrong number of arguments"}),
    testsupport::CaseName());

TEST(ScriptTest, DropsCommentsAndBlankLinesAndKeepsLineNumbers) {
    const Script script = Script::parse("# head\n\n  wait 0.5   # half a second\r\ntap 1 2\n", "s");
    ASSERT_EQ(script.lines().size(), 2u);
    EXPECT_EQ(script.lines()[0].number, 3);
    // Indentation, the trailing comment and the carriage return are all stripped from the text.
    EXPECT_EQ(script.lines()[0].text, "wait 0.5");
    // The arguments leave out the command word and stay strings.
    EXPECT_EQ(script.lines()[1].args, (std::vector<std::string>{"1", "2"}));
}

using ScriptRunnerTest = testsupport::StageFixture;

TEST_F(ScriptRunnerTest, ABadLaterLineStopsTheRunBeforeAnythingRuns) {
    ScriptRunner runner(*harness, outputFolder());
    std::string error;
    EXPECT_FALSE(runner.run(Script::parse("wait 5\nbogus\n", "s"), &error));
    // The first line is valid and would have moved the clock by 5 seconds, so a time of zero shows
    // that the whole script is checked first.
    EXPECT_EQ(Stage::instance()->time(), 0);
}

TEST_F(ScriptRunnerTest, QuitEndsTheRunAndIsRecorded) {
    ScriptRunner runner(*harness, outputFolder());
    std::string error;
    ASSERT_TRUE(runner.run(Script::parse("wait 0.1\nquit\nwait 10\n", "s"), &error)) << error;
    // Had the line after `quit` run as well, the time would be about 10.1.
    EXPECT_NEAR(Stage::instance()->time(), 0.1, 1e-6);
    const auto quits = harness->events().eventsOfKind("quit");
    ASSERT_EQ(quits.size(), 1u);
    EXPECT_EQ(quits[0].text("reason"), "quit");
}

}  // namespace
}  // namespace engine
