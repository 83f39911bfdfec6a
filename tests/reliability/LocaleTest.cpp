// With a comma-decimal locale in force (German, French, Dutch...), every real the game writes
// still uses a point: in property lists, in the editor's layout and in the event log. The
// tests skip where no such locale is installed (`localedef -i de_DE -f UTF-8 de_DE.UTF-8`
// makes one).
#include <gtest/gtest.h>

#include <langinfo.h>
#include <locale.h>
#include <sys/wait.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <locale>
#include <optional>
#include <regex>
#include <string>
#include <variant>
#include <vector>

#include "engine/io/PlistReader.h"
#include "engine/io/PlistWriter.h"
#include "engine/io/Value.h"
#include "ItemLayoutExport.h"
#include "tests/engine/io/IoTestSupport.h"
#include "tests/support/PlayFixture.h"

namespace {

namespace fs = std::filesystem;

// The name of an installed locale whose decimal separator is a comma, or empty.
std::string commaLocale() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8",
                             "es_ES.UTF-8", "it_IT.UTF-8", "ru_RU.UTF-8"}) {
        locale_t locale = ::newlocale(LC_ALL_MASK, name, nullptr);
        if (!locale)
            continue;
        const bool comma = std::string(::nl_langinfo_l(RADIXCHAR, locale)) == ",";
        ::freelocale(locale);
        if (comma)
            return name;
    }
    return {};
}

// Every <real> text of a property list.
std::vector<std::string> realsIn(const std::string& text) {
    std::vector<std::string> reals;
    static const std::regex kReal("<real>([^<]*)</real>");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kReal);
         it != std::sregex_iterator(); ++it) {
        reals.push_back((*it)[1]);
    }
    return reals;
}

// A real written the one way every reader takes: digits, a point, an exponent; or inf / nan.
bool isWrittenWithAPoint(const std::string& real) {
    static const std::regex kForm(
        R"( ?[-+]?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][-+]?[0-9]+)?|[-+]?(inf|nan))");
    return std::regex_match(real, kForm);
}

// Puts the locale in force for C and C++ formatting while it lives.
class LocaleInForce final {
public:
    explicit LocaleInForce(const std::string& name)
        : oldC_(std::setlocale(LC_ALL, nullptr)), oldCpp_(std::locale()) {
        std::setlocale(LC_ALL, name.c_str());
        std::locale::global(std::locale(name));
    }
    ~LocaleInForce() {
        std::setlocale(LC_ALL, oldC_.c_str());
        std::locale::global(oldCpp_);
    }
    LocaleInForce(const LocaleInForce&) = delete;
    LocaleInForce& operator=(const LocaleInForce&) = delete;

private:
    std::string oldC_;
    std::locale oldCpp_;
};

TEST(LocaleTest, PropertyListsWriteRealsWithAPointUnderACommaLocale) {
    const std::string name = commaLocale();
    if (name.empty())
        GTEST_SKIP() << "no comma-decimal locale is installed";
    LocaleInForce inForce(name);
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 1.5);
    ASSERT_STREQ(printed, "1,5") << "the locale is in force";

    engine::ValueArray reals;
    for (const double real : {0.5, -1234.5678, 1e-7, 6.02214076e23, 100.0, 0.1 + 0.2,
                              std::numeric_limits<double>::infinity()}) {
        reals.emplace_back(real);
    }
    engine::ValueDict root;
    root.set("reals", engine::Value(reals));
    root.set("X", engine::Value(650.25));
    std::string error;
    const std::optional<std::string> text = engine::PlistWriter::write(engine::Value(root), &error);
    ASSERT_TRUE(text) << error;
    const std::vector<std::string> written = realsIn(*text);
    ASSERT_EQ(written.size(), reals.size() + 1);
    for (const std::string& real : written) {
        EXPECT_TRUE(isWrittenWithAPoint(real)) << real;
        EXPECT_EQ(real.find(','), std::string::npos) << real;
    }
    const engine::PlistResult back = engine::PlistReader::parse(*text, "written");
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.value, engine::Value(root)) << "read back under the same locale";
}

// The editor's layout text and its log line, made inside a process whose locale is in force.
TEST(LocaleTest, TheEditorsLayoutTextUsesAPointUnderACommaLocale) {
    const std::string name = commaLocale();
    if (name.empty())
        GTEST_SKIP() << "no comma-decimal locale is installed";
    LocaleInForce inForce(name);
    const ItemLayoutExport::Entry entry{"O-Cup", "Cup", 100.5f, -120.25f, 1.125f, 33.5f};
    const std::string text = ItemLayoutExport::documentText({entry});
    EXPECT_EQ(realsIn(text), (std::vector<std::string>{"100.50", "-120.25", "1.1250", "33.5000"}))
        << text;
    EXPECT_EQ(realsIn(ItemLayoutExport::logLine(entry)),
              (std::vector<std::string>{" 100.500000", "-120.250000", "1.125000"}));
}

// The desktop game run with LC_ALL set to the comma locale: the editor saves a layout with an
// item moved to a place with decimals, and the store and the event log are written as well.
TEST(LocaleTest, TheGameRunUnderACommaLocaleWritesEveryRealWithAPoint) {
    const std::string name = commaLocale();
    if (name.empty())
        GTEST_SKIP() << "no comma-decimal locale is installed";
    const fs::path game = fs::read_symlink("/proc/self/exe").parent_path() / "glimmerfind";
    ASSERT_TRUE(fs::exists(game)) << game;
    engine::test::TempFolder work;
    const fs::path resources = work / "resources";
    fs::copy(fs::path(GLIMMER_FIXTURES_DIR) / "editor", resources, fs::copy_options::recursive);
    for (const char* picture : {"save.png", "ZoomIn.png", "ZoomOut.png", "RotateLeft.png",
                                "RotateRight.png", "del.png"}) {
        fs::copy_file(fs::path(GLIMMER_SOURCE_DIR) / "Resources" / picture, resources / picture);
    }
    // Drag the Cup, scale it up and turn it, then save (the buttons of the editor's bar).
    std::ofstream(work / "script.txt") << "wait 0.2\n"
                                          "press 190 290\n"
                                          "release 100.5 120.25\n"
                                          "tap 916 80\n"
                                          "tap 580 80\n"
                                          "tap 748 80\n"
                                          "wait 1.2\n";
    const std::string command = "LC_ALL=" + name + " LANG=" + name + " '" + game.string() +
                                "' --headless --editor 0 0 --script '" + (work / "script.txt") +
                                "' --out '" + (work / "out") + "' --data-dir '" + (work / "data") +
                                "' --resources '" + resources.string() + "' 2>'" +
                                (work / "stderr") + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << engine::test::readWholeFile(work / "stderr");

    const std::string layout = engine::test::readWholeFile(resources / "levels/bench/layout.plist");
    const std::vector<std::string> reals = realsIn(layout);
    ASSERT_FALSE(reals.empty()) << layout;
    for (const std::string& real : reals)
        EXPECT_TRUE(isWrittenWithAPoint(real)) << real;
    EXPECT_NE(layout.find("<real>100.50</real>"), std::string::npos) << layout;

    size_t plists = 0;
    for (const auto& entry : fs::recursive_directory_iterator(work.path())) {
        if (entry.path().extension() != ".plist")
            continue;
        ++plists;
        for (const std::string& real : realsIn(engine::test::readWholeFile(entry.path())))
            EXPECT_TRUE(isWrittenWithAPoint(real)) << entry.path() << ": " << real;
    }
    EXPECT_GT(plists, 0u);

    // The event log's times are JSON numbers: a comma in one would break the line.
    const std::string events = engine::test::readWholeFile(work / "out/events.jsonl");
    static const std::regex kTime(R"("t":([^,}]*))");
    size_t times = 0;
    for (auto it = std::sregex_iterator(events.begin(), events.end(), kTime);
         it != std::sregex_iterator(); ++it, ++times) {
        EXPECT_TRUE(isWrittenWithAPoint((*it)[1])) << (*it)[0];
    }
    EXPECT_GT(times, 0u);
}

// The scripted game with the locale in force inside its process: the state it reports keeps
// the decimals of the game's numbers (the divisor of the find list is 2.9 before a difficulty is
// chosen).
class LocaleScriptTest : public testsupport::PlayFixture {};

TEST_F(LocaleScriptTest, TheStateCommandReportsDecimalsUnderACommaLocale) {
    const std::string name = commaLocale();
    if (name.empty())
        GTEST_SKIP() << "no comma-decimal locale is installed";
    LocaleInForce inForce(name);
    run("wait 0.25\nstate\n");
    const std::vector<engine::Event> states = harness->events().eventsOfKind("state");
    ASSERT_EQ(states.size(), 1u);
    const engine::EventValue* divisor = states[0].field("findDivisor");
    ASSERT_NE(divisor, nullptr) << states[0].toJson();
    ASSERT_TRUE(std::holds_alternative<double>(*divisor)) << states[0].toJson();
    EXPECT_EQ(std::get<double>(*divisor), 2.9) << states[0].toJson();
}

}  // namespace
