// The bad-input matrix: every kind of bad input the game may be given, the clear message it
// must give, and proof that the game goes on. Each case damages a copy of the shipped
// resources, boots the real game on it headless, and then either plays the first level and
// finds an item in it, or (when the catalogue itself is damaged) shows the menus.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/io/PlistWriter.h"
#include "engine/io/Value.h"
#include "engine/platform/sdl/ImageFile.h"
#include "engine/render/Image.h"
#include "engine/scene/Label.h"
#include "engine/Stage.h"
#include "GameManager.h"
#include "GameScene.h"
#include "LevelSelectionScene.h"
#include "MainMenuScene.h"
#include "tests/engine/io/IoTestSupport.h"
#include "tests/support/BlankPng.h"
#include "tests/support/CaseName.h"
#include "tests/support/PlayFixture.h"
#include "tests/support/PlistStart.h"
#include "tests/support/ResourceCopyFixture.h"

namespace {

namespace fs = std::filesystem;

// A copy of the shipped resources and the first level of the catalogue, which a case damages.
class Resources {
public:
    // Takes the Level by value and moves it in, so the names stay usable after the fixture resets
    // GameManager, whose list it was copied from.
    Resources(const std::string& root, Level first) : root_(root), level(std::move(first)) {}

    // Plain joining with no check of the name, so a name must be relative to the root. The
    // NameAbsolute case uses the result itself as the bad name.
    std::string path(const std::string& name) const { return root_ + "/" + name; }
    std::string read(const std::string& name) const {
        return engine::test::readWholeFile(path(name));
    }
    // Replaces the file (a hard link to the shipped one) with new contents.
    void write(const std::string& name, const std::string& contents) const {
        // The name is unlinked first because opening a hard link for writing would truncate the
        // data it shares with the shipped file. After the removal the stream creates a new file of
        // its own.
        fs::remove(path(name));
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the game or the next step reads the file.
        std::ofstream(path(name), std::ios::binary) << contents;
    }
    void remove(const std::string& name) const { fs::remove(path(name)); }
    // Puts a FIFO, or a folder holding a file, where the file was.
    void replaceWithFifo(const std::string& name) const {
        // mkfifo fails when the name already exists, so the old file has to go first.
        fs::remove(path(name));
        // A failed ASSERT returns from this function alone. The test body therefore looks at
        // HasFatalFailure() after the damage step before it goes on.
        ASSERT_EQ(::mkfifo(path(name).c_str(), 0644), 0) << name;
    }
    void replaceWithFolder(const std::string& name) const {
        fs::remove(path(name));
        // One call makes both the named folder and an entry within it, so the folder that stands
        // in for the file is not empty.
        fs::create_directories(path(name) + "/inside");
    }
    // Keeps the first `keep` bytes. The whole file is read before write() unlinks it, and a `keep`
    // beyond the end leaves the contents as they were.
    void cut(const std::string& name, size_t keep) const {
        write(name, read(name).substr(0, keep));
    }
    // Replaces every `from` in the file with `to`.
    void edit(const std::string& name, const std::string& from, const std::string& to) const {
        std::string text = read(name);
        size_t count = 0;
        // The search goes on behind the inserted text, because `to` may contain `from`: the sheet
        // cases turn "<string>" into "<string>gone-", which would otherwise match again without
        // end. For the same reason `from` must not be empty.
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
            text.replace(at, from.size(), to);
            at += to.size();
            ++count;
        }
        // A pattern that is not in the file fails the case here, with nothing written. Without
        // this check the game would run on undamaged resources and the failure would point at the
        // missing message instead.
        ASSERT_GT(count, 0u) << name << " has no " << from;
        write(name, text);
    }
    // Replaces the first `from` in the file with `to`.
    void editFirst(const std::string& name, const std::string& from, const std::string& to) const {
        std::string text = read(name);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << name << " has no " << from;
        // replace() changes `text` in place and returns it, so the whole edited file is written,
        // not just the new part.
        write(name, text.replace(at, from.size(), to));
    }
    // The name of the first item of the level's layout.
    std::string firstItem() const {
        // The layout is read from disk at each call, so a message built after the damage names the
        // item as the damaged file has it. A layout with no items gives an empty name.
        const engine::PlistResult list = engine::PlistReader::readFile(path(level.coordinatesFile));
        const engine::ValueDict& objects = list.value["objects"].asDictionary();
        return objects.empty() ? std::string() : objects.begin()->first.str();
    }
    // Sets `key` of the first item of the level's layout to `value`.
    void setInFirstItem(const std::string& key, engine::Value value) const {
        // The parsed list is const, so the change works on copies from the outside in and is put
        // back from the inside out: item into objects, objects into root, root into text. Leaving
        // out one of the set() calls would lose the change.
        const engine::PlistResult list = engine::PlistReader::readFile(path(level.coordinatesFile));
        ASSERT_TRUE(list.ok()) << list.error;
        engine::ValueDict objects = list.value["objects"].asDictionary();
        ASSERT_FALSE(objects.empty());
        engine::ValueDict item = objects.begin()->second.asDictionary();
        item.set(key, std::move(value));
        objects.set(objects.begin()->first, engine::Value(std::move(item)));
        engine::ValueDict root = list.value.asDictionary();
        root.set("objects", engine::Value(std::move(objects)));
        std::string error;
        // The list is written out again as a whole, so the file stays a well-formed property list
        // and the changed value is the one thing wrong with it.
        const std::optional<std::string> text =
            engine::PlistWriter::write(engine::Value(root), &error);
        ASSERT_TRUE(text) << error;
        write(level.coordinatesFile, *text);
    }
    // Writes a real PNG picture of the given size.
    void picture(const std::string& name, int width, int height) const {
        engine::Image image;
        image.width = width;
        image.height = height;
        // Four bytes a pixel, each 0x80. The cast comes first so that the product is worked out in
        // size_t: 8193 x 1 gives 32,772 bytes.
        image.pixels.assign(static_cast<size_t>(width) * height * 4, 0x80);
        // The picture may be a new name or a hard link. Removing a name that does not exist does
        // nothing, and removing a link keeps the shipped file out of reach of savePng.
        fs::remove(path(name));
        std::string error;
        ASSERT_TRUE(engine::ImageFile::savePng(image, path(name), &error)) << error;
    }

    const std::string& root() const { return root_; }

private:
    std::string root_;

public:
    // Read before the damage, so it still holds the shipped names when the catalogue has been
    // edited. editFirstLevel depends on that: it searches for the old value.
    const Level level;  // the first level of the first category, as shipped
};

// What shows that the game goes on after the bad input.
enum class Proof {
    PlaysAndFinds,  // the first level plays and an item of it can be found
    MenusRun,       // the main menu and the level selection show and take frames
    LevelRefused,   // choosing the first level brings the player back with a notice, no win
};

// One row of the matrix. `damage` and `message` are functions because the file names come from the
// level, which is known only once the fixture has loaded the catalogue.
struct BadInput {
    // Used as the last part of the gtest name, so it must be unique in its suite and hold only
    // letters, digits and underscores.
    const char* name;
    // Runs after the resources are copied and before the proof makes the game load them. It may
    // fail with an ASSERT, which the test body picks up.
    std::function<void(const Resources&)> damage;
    // Parts of the one log line the game must write: it names the file and the problem.
    std::function<std::vector<std::string>(const Resources&)> message;
    // Follows from what the damage leaves usable: a spoilt catalogue allows only the menus, a
    // spoilt find sheet leaves no level to play, and the other damage still allows a find.
    Proof proof;
};

using Parts = std::vector<std::string>;

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of BadInput.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const BadInput& c, std::ostream* out) {
    *out << c.name;
}

const char* const kCatalogue = "LevelListFile.plist";

// The catalogue with a value of the first level replaced: its first <key>key</key><string>.
void editFirstLevel(const Resources& r, const std::string& key, const std::string& value,
                    const std::string& to) {
    // The match is on the raw text, including the line break and five tabs between key and value,
    // so a change in the catalogue's indentation makes edit() fail its assertion. `to` is a whole
    // element, which lets a case change the type as well as the value.
    r.edit(kCatalogue, "<key>" + key + "</key>\n\t\t\t\t\t<string>" + value + "</string>",
           "<key>" + key + "</key>\n\t\t\t\t\t" + to);
}

// nested(2) gives "<array><array></array></array>". A level takes 15 bytes, so 100,000 of them
// make about 1.5 MB, far below the 64 MiB file limit: the depth is what gets refused, not the
// size.
std::string nested(size_t depth) {
    std::string text;
    for (size_t i = 0; i < depth; ++i)
        text += "<array>";
    for (size_t i = 0; i < depth; ++i)
        text += "</array>";
    return text;
}

using testsupport::kPlistStart;

// The real game booted on a copy of the shipped resources.
class DamagedResourcesFixture : public testsupport::ResourceCopyFixture {
protected:
    void SetUp() override {
        ResourceCopyFixture::SetUp();
        // An ASSERT that fails in the base SetUp leaves only that function, so this one has to
        // stop by itself before it uses the copied folder.
        if (HasFatalFailure())
            return;
        GameManager* gm = GameManager::instance();
        // The catalogue is loaded here while it is still whole, just to learn the first level. The
        // proofs load it again after the damage.
        gm->LoadCategoryListFromFile();
        ASSERT_FALSE(gm->categories.empty());
        ASSERT_FALSE(gm->categories[0].levels.empty());
        resources = std::make_unique<Resources>(root, gm->categories[0].levels[0]);
        // Comes after the Level has been copied into Resources, so that the test starts without
        // the undamaged catalogue read above.
        gm->reset();
    }

    static engine::FileUtils& files() { return engine::FileUtils::instance(); }

    // Whether one log line holds every part.
    bool logged(const Parts& parts) const {
        // The parts must stand in the same line, but their order is not checked. Splitting a
        // message into parts lets a case skip what it cannot know, such as a line number or a
        // picture's name.
        for (const auto& e : harness->events().eventsOfKind("log")) {
            const std::string line = e.text("text");
            bool all = true;
            for (const std::string& part : parts)
                all = all && line.find(part) != std::string::npos;
            if (all)
                return true;
        }
        return false;
    }
    std::string allLogLines() const {
        std::string all;
        for (const auto& e : harness->events().eventsOfKind("log"))
            all += e.text("text") + "\n";
        return all;
    }

    // Counts the items before and after one find. The count must start above zero and fall by
    // exactly one, so neither an empty level nor a level that clears itself would pass.
    void proveThePlayGoesOn() {
        startPlay(0, 0, 1);
        GameManager* gm = GameManager::instance();
        // The level gets time to start before the count is taken; the later wait gives the find
        // time to be counted.
        run("wait 1.5");
        const int before = gm->TotalItemsRemaining();
        ASSERT_GT(before, 0);
        run("find 0");
        run("wait 1.0");
        EXPECT_EQ(gm->TotalItemsRemaining(), before - 1) << "an item is found";
        EXPECT_NE(playLayer(), nullptr) << "the level still plays";
    }

    // Chooses the first level as the mode screen would: the player is back on the level
    // choice with the notice, and no level end comes.
    void proveTheLevelIsRefused() {
        // Sets the choices directly on GameManager and opens GameScene, instead of using
        // startPlay, because here the level is expected to send the player away again.
        GameManager* gm = GameManager::instance();
        gm->LoadCategoryListFromFile();
        ASSERT_FALSE(gm->categories.empty());
        gm->SetSelectedCategory(0);
        gm->SetSelectedLevelIndex(0);
        gm->difficulty = 0;
        gm->findDivisor = 1.0f;
        gm->mode = 1;
        engine::Stage::instance()->replaceScene(GameScene::createScene());
        // Gives the refusal time to replace GameScene with the level selection, whose name is
        // checked next.
        harness->advance(3.0);
        EXPECT_EQ(runningSceneName(), "LevelSelectionScene") << "back on the level choice";
        // The cast gives null when the child is missing and also when it is not a Label, so the
        // ASSERT below covers both before the text is read.
        auto* notice = dynamic_cast<engine::Label*>(
            runningScene()->childByName(LevelSelectionScene::kNoticeName));
        ASSERT_NE(notice, nullptr) << "the player is told";
        EXPECT_EQ(notice->string(), GameScene::kRefusedText);
        // A level without items could count as finished at once, so the events are searched for a
        // level end that may have come and gone during the three seconds.
        EXPECT_EQ(countEvents("scene", "name", "LevelEndScene"), 0u) << "no win without a find";
    }

    // The main menu comes first and last, so each of the two scenes is also entered from the other
    // while the catalogue is damaged.
    void proveTheMenusRun() {
        for (const char* name : {"MainMenuScene", "LevelSelectionScene", "MainMenuScene"}) {
            // The name is made into a std::string because == on two char pointers would compare
            // addresses, not text.
            engine::Stage::instance()->replaceScene(std::string(name) == "MainMenuScene"
                                                        ? MainMenuScene::createScene()
                                                        : LevelSelectionScene::createScene());
            harness->advance(1.0);
            // The tap sends input through the scene as well as frames. It has to land where it
            // does not lead to another scene, since the same scene name is expected half a second
            // later.
            harness->tap(engine::Vec2(480, 320));
            harness->advance(0.5);
            EXPECT_EQ(runningSceneName(), name);
        }
    }

    // A pointer because the root and the level are known only in SetUp. gtest skips the test body
    // when SetUp fails fatally, so the tests may use it without a null check.
    std::unique_ptr<Resources> resources;
};

class BadInputTest : public DamagedResourcesFixture,
                     public ::testing::WithParamInterface<BadInput> {};

// The order is damage, proof, message. The message is looked for last because the game writes it
// while it loads the damaged file, which happens during the proof.
TEST_P(BadInputTest, GivesItsMessageAndTheGameGoesOn) {
    const BadInput& c = GetParam();
    c.damage(*resources);
    // The damage functions use ASSERT, which leaves only the function it stands in. Going on would
    // test resources that are not damaged as meant.
    if (HasFatalFailure())
        return;
    if (c.proof == Proof::PlaysAndFinds) {
        proveThePlayGoesOn();
    } else if (c.proof == Proof::LevelRefused) {
        proveTheLevelIsRefused();
    } else {
        // The menus proof does not load the catalogue itself, so it is loaded here; this is the
        // step that meets the damaged file.
        GameManager::instance()->LoadCategoryListFromFile();
        proveTheMenusRun();
    }
    // Also reached when an ASSERT in the proof has failed, so the report then still shows whether
    // the message came.
    const Parts message = c.message(*resources);
    // Parts are cut to 200 characters in the report only, since CatalogueHugeString expects a name
    // of over a million characters. The search above the report uses the full parts.
    std::string expected;
    for (const std::string& part : message)
        expected += "\n  " + part.substr(0, 200);
    EXPECT_TRUE(logged(message)) << "expected a log line holding" << expected << "\ngot\n"
                                 << allLogLines().substr(0, 20000);
}

// The level's own pictures, sheets and layout.
std::string background(const Resources& r) {
    return r.level.backgroundName;
}
std::string findSheet(const Resources& r) {
    return r.level.findItemsFile;
}
std::string listSheet(const Resources& r) {
    return r.level.originalItemsFile;
}
std::string layout(const Resources& r) {
    return r.level.coordinatesFile;
}
// Ends with a colon and a space, so a case can append the reason directly and require it to follow
// the name.
std::string cannotLoad(const std::string& picture) {
    return "Cannot load picture \"" + picture + "\": ";
}
// Points the first level's background at another picture.
void useBackground(const Resources& r, const std::string& picture) {
    // The name goes into the XML as it is. A caller must escape special characters itself, and
    // CatalogueNulInAName uses this to plant a bad reference.
    editFirstLevel(r, "LevelBackgroundName", background(r), "<string>" + picture + "</string>");
}

const char* const kParticleFile = "starteffect.plist";

// The particle effect with the value of `key` replaced by `element`.
void setParticleValue(const Resources& r, const std::string& key, const std::string& element) {
    // Replaces what stands from the first '<' after the key to the end of that line, so the old
    // value need not be known, and its type may change. The value must therefore stand on one line
    // with nothing else behind it.
    std::string text = r.read(kParticleFile);
    const std::string mark = "<key>" + key + "</key>";
    const size_t at = text.find(mark);
    ASSERT_NE(at, std::string::npos) << kParticleFile << " has no " << key;
    const size_t from = text.find('<', at + mark.size());
    const size_t to = text.find('\n', from);
    r.write(kParticleFile, text.replace(from, to - from, element));
}
std::string particleEffect() {
    return "Particle effect \"" + std::string(kParticleFile) + "\": ";
}

// The rows hold name, damage, message and proof in the order of the fields of BadInput. To add a
// case, choose the proof by what the game can still do with the damaged copy.
const BadInput kCases[] = {
    // Every kind of resource missing.
    {"PictureMissing", [](const Resources& r) { r.remove(background(r)); },
     [](const Resources& r) { return Parts{cannotLoad(background(r)) + "file not found"}; },
     Proof::PlaysAndFinds},
    {"SheetMissing", [](const Resources& r) { r.remove(listSheet(r)); },
     [](const Resources& r) {
         return Parts{"Cannot read sprite sheet: " + listSheet(r) +
                      ": not found in the search path"};
     },
     Proof::PlaysAndFinds},
    {"SheetPictureMissing",
     [](const Resources& r) {
         // Puts "gone-" in front of the picture's name, so a sheet naming items.png would ask for
         // gone-items.png. The case need not know the real name, and the message is split around
         // it.
         r.edit(listSheet(r), "<key>textureFileName</key>\n\t\t<string>",
                "<key>textureFileName</key>\n\t\t<string>gone-");
     },
     [](const Resources& r) {
         return Parts{"Sprite sheet \"" + listSheet(r) + "\": its picture \"", "gone-",
                      "\" cannot be loaded"};
     },
     Proof::PlaysAndFinds},
    {"FontMissing", [](const Resources& r) { r.remove("CharlemagneStd-Bold.ttf"); },
     [](const Resources&) {
         return Parts{"Cannot load font: CharlemagneStd-Bold.ttf: not found in the search path"};
     },
     Proof::PlaysAndFinds},
    {"BitmapFontMissing", [](const Resources& r) { r.remove("Futura.txt"); },
     [](const Resources&) {
         return Parts{"Cannot load bitmap font \"Futura.txt\": file not found"};
     },
     Proof::PlaysAndFinds},
    {"SoundMissing", [](const Resources& r) { r.remove("correct.mp3"); },
     [](const Resources&) {
         return Parts{"Cannot load sound effect \"correct.mp3\": not found in the search path"};
     },
     Proof::PlaysAndFinds},
    {"ParticleFileMissing", [](const Resources& r) { r.remove("starteffect.plist"); },
     [](const Resources&) {
         return Parts{
             "Cannot load particle effect: starteffect.plist: not found in the search path"};
     },
     Proof::PlaysAndFinds},
    {"CatalogueMissing", [](const Resources& r) { r.remove(kCatalogue); },
     [](const Resources&) {
         return Parts{"Cannot read LevelListFile.plist: not found in the search path"};
     },
     Proof::MenusRun},
    {"LayoutMissing", [](const Resources& r) { r.remove(layout(r)); },
     [](const Resources& r) {
         // A missing layout is no reason to refuse the level: the items are placed at random, so a
         // find must still work.
         return Parts{layout(r) + ": no layout file; the items are placed at random"};
     },
     Proof::PlaysAndFinds},

    // Damaged pictures.
    {"PictureCutShort",
     [](const Resources& r) { r.cut(background(r), r.read(background(r)).size() / 2); },
     [](const Resources& r) {
         return Parts{cannotLoad(background(r)) +
                      "the picture is cut short (its end mark is missing)"};
     },
     Proof::PlaysAndFinds},
    {"PictureCutInItsHeader", [](const Resources& r) { r.cut(background(r), 100); },
     [](const Resources& r) {
         // The first 100 bytes are too few for the header, which gives another message than the
         // cut at half the file above, where only the end mark is missed.
         return Parts{cannotLoad(background(r)) +
                      "not a PNG or JPEG picture, or its header is damaged"};
     },
     Proof::PlaysAndFinds},
    {"PictureCorrupt", [](const Resources& r) { r.write(background(r), std::string(4000, 'Z')); },
     [](const Resources& r) {
         return Parts{cannotLoad(background(r)) +
                      "not a PNG or JPEG picture, or its header is damaged"};
     },
     Proof::PlaysAndFinds},
    {"PictureDamagedInside",
     [](const Resources& r) {
         // A PNG's signature and header chunk take its first 33 bytes and its end chunk the last
         // 12. Leaving 64 bytes whole at both ends gets the picture past the header and end-mark
         // checks, so the failure comes from the data inside.
         std::string png = r.read("lock.png");
         // Written as i + 64 < size, not i < size - 64, because the unsigned subtraction would
         // wrap for a file shorter than 64 bytes.
         for (size_t i = 64; i + 64 < png.size(); i += 7)
             png[i] = static_cast<char>(~png[i]);
         // Saved under a new name, so lock.png itself stays whole and the background is the one
         // picture affected.
         r.write("levels/damaged.png", png);
         useBackground(r, "levels/damaged.png");
     },
     [](const Resources&) {
         return Parts{cannotLoad("levels/damaged.png") + "not a readable picture ("};
     },
     Proof::PlaysAndFinds},
    {"PictureWiderThanTheLimit",
     [](const Resources& r) {
         // One pixel past the limit on one side and a single pixel on the other: the file stays
         // tiny and the side limit alone can refuse it. The next case does the same for the
         // height.
         r.picture("levels/wide.png", 8193, 1);
         useBackground(r, "levels/wide.png");
     },
     [](const Resources&) {
         return Parts{cannotLoad("levels/wide.png") +
                      "the picture is 8193 x 1 pixels, larger than the limit of 8192 x 8192"};
     },
     Proof::PlaysAndFinds},
    {"PictureHigherThanTheLimit",
     [](const Resources& r) {
         r.picture("levels/high.png", 1, 8193);
         useBackground(r, "levels/high.png");
     },
     [](const Resources&) {
         return Parts{cannotLoad("levels/high.png") +
                      "the picture is 1 x 8193 pixels, larger than the limit of 8192 x 8192"};
     },
     Proof::PlaysAndFinds},

    // Property lists that are not XML, have wrong types or unknown elements, nest too deep,
    // are too large, or hold huge strings and numbers.
    {"CatalogueNotXml", [](const Resources& r) { r.write(kCatalogue, "Category = { Home };\n"); },
     [](const Resources&) {
         return Parts{
             "Cannot read LevelListFile.plist:1: unexpected text 'Category = { Home };' "
             "outside the <plist> element"};
     },
     Proof::MenusRun},
    {"CatalogueMalformedXml",
     [](const Resources& r) { r.cut(kCatalogue, r.read(kCatalogue).size() / 2); },
     [](const Resources&) {
         // The line number and the parser's own wording are left out of the parts, since they
         // depend on where the cut falls.
         return Parts{"Cannot read LevelListFile.plist:", ": malformed XML ("};
     },
     Proof::MenusRun},
    {"CatalogueWrongType",
     [](const Resources& r) {
         r.write(kCatalogue,
                 kPlistStart + "<dict><key>Category</key><string>Home</string></dict></plist>\n");
     },
     [](const Resources&) {
         return Parts{"LevelListFile.plist: expected a dictionary for \"Category\""};
     },
     Proof::MenusRun},
    {"CatalogueUnknownElement",
     [](const Resources& r) {
         r.write(kCatalogue,
                 kPlistStart + "<dict><key>Category</key><colour>red</colour></dict></plist>\n");
     },
     [](const Resources&) {
         // The 3 is the line on which the text after kPlistStart stands. Changing the number of
         // lines in kPlistStart changes this and the other messages that hold ":3:".
         return Parts{"LevelListFile.plist:3: expected a value for key 'Category', found <colour>"};
     },
     Proof::MenusRun},
    {"CatalogueNested100000Deep",
     [](const Resources& r) { r.write(kCatalogue, kPlistStart + nested(100000) + "</plist>\n"); },
     [](const Resources&) {
         return Parts{
             "LevelListFile.plist:3: nesting deeper than 512 levels of <dict> and <array>"};
     },
     Proof::MenusRun},
    {"CatalogueLargerThanTheLimit",
     [](const Resources& r) {
         // write() first replaces the hard link with an empty file of the copy's own; truncate on
         // the link would resize the shipped catalogue.
         r.write(kCatalogue, "");
         // Grows the file to 64 x 1,048,576 + 1 = 67,108,865 bytes, one past the limit, without
         // writing that much data. off_t{64} keeps the shift in the file-size type.
         ASSERT_EQ(::truncate(r.path(kCatalogue).c_str(), (off_t{64} << 20) + 1), 0);
     },
     [](const Resources&) {
         return Parts{
             "Cannot read LevelListFile.plist: too large (67108865 bytes, the limit is "
             "67108864)"};
     },
     Proof::MenusRun},
    {"CatalogueHugeInteger",
     [](const Resources& r) {
         // Thirty digits, while the largest signed 64-bit integer has nineteen.
         r.write(kCatalogue, kPlistStart +
                                 "<dict><key>Category</key><integer>123456789012345678901234567890"
                                 "</integer></dict></plist>\n");
     },
     [](const Resources&) {
         return Parts{
             "LevelListFile.plist:3: integer '123456789012345678901234567890' is "
             "outside the 64-bit range"};
     },
     Proof::MenusRun},
    {"CatalogueNulInAName", [](const Resources& r) { useBackground(r, "levels/a&#0;b.jpg"); },
     [](const Resources&) {
         // XML does not allow a reference to character 0, so the whole catalogue is refused and
         // only the menus can be proved, although a single name is damaged.
         return Parts{"Cannot read LevelListFile.plist:",
                      ": unknown or malformed reference '&#0;' in <string>"};
     },
     Proof::MenusRun},
    {"CatalogueHugeString",
     [](const Resources& r) { useBackground(r, std::string(1 << 20, 'x') + ".jpg"); },
     [](const Resources&) {
         // This name is long but well formed, so the catalogue still loads and only the background
         // is lost. That is why the level must play here, unlike in the case before.
         return Parts{cannotLoad(std::string(1 << 20, 'x') + ".jpg") + "file not found"};
     },
     Proof::PlaysAndFinds},
    {"LayoutHugeNumber", [](const Resources& r) { r.setInFirstItem("X", engine::Value(1e300)); },
     [](const Resources& r) {
         // 1e300 is a finite double but far beyond the range of a float, whose largest value is
         // about 3.4e38. The expected text stops after "Y " because the Y value is the layout's
         // own.
         return Parts{layout(r) + ": item \"" + r.firstItem() + "\": cannot place X 1e+300, Y "};
     },
     Proof::PlaysAndFinds},
    {"LayoutInfiniteAngle",
     [](const Resources& r) {
         r.setInFirstItem("Angle", engine::Value(std::numeric_limits<double>::infinity()));
     },
     [](const Resources& r) {
         return Parts{layout(r) + ": item \"" + r.firstItem() + "\": cannot place X ", "Angle inf"};
     },
     Proof::PlaysAndFinds},
    {"LayoutWrongType", [](const Resources& r) { r.setInFirstItem("Scale", engine::Value("big")); },
     [](const Resources& r) {
         return Parts{layout(r) + ": item \"" + r.firstItem() +
                      "\": expected a number for \"Scale\"; skipped"};
     },
     Proof::PlaysAndFinds},
    {"SheetFrameNotANumber",
     [](const Resources& r) { r.editFirst(findSheet(r), "<string>{{", "<string>{{-nan,"); },
     [](const Resources& r) {
         // Only the first rectangle in the sheet is changed: {{12,34} becomes {{-nan,12,34}. The
         // skipped frame must leave enough of the others for a find.
         return Parts{"Sprite sheet \"" + findSheet(r) + "\": frame \"",
                      "\" has no valid rectangle, offset and source size; skipped"};
     },
     Proof::PlaysAndFinds},
    {"BitmapFontHugeAdvance",
     [](const Resources& r) { r.editFirst("Futura.txt", "xadvance=", "xadvance=9999"); },
     [](const Resources&) {
         // The digits are put in front of the old number, so an advance of 20 becomes 999920. The
         // expected part matches its beginning, whatever follows.
         return Parts{"Cannot load bitmap font \"Futura.txt\": line ", " xadvance=9999",
                      " is beyond 8192 pixels"};
     },
     Proof::PlaysAndFinds},

    // Hostile values in the particle effect shown at every find: brought to their limit, or
    // the key's default, with a line naming the file and the key.
    {"ParticleSizeHuge",
     [](const Resources& r) { setParticleValue(r, "startParticleSize", "<real>1e7</real>"); },
     [](const Resources&) {
         // The value is written as 1e7 in the file but printed as 1e+07, the form the message must
         // be matched in.
         return Parts{particleEffect() + "startParticleSize 1e+07 is outside 0 to 512"};
     },
     Proof::PlaysAndFinds},
    {"ParticleSizeVarianceHuge",
     [](const Resources& r) {
         setParticleValue(r, "finishParticleSizeVariance", "<real>1e7</real>");
     },
     [](const Resources&) {
         return Parts{particleEffect() + "finishParticleSizeVariance 1e+07 is outside -512 to 512"};
     },
     Proof::PlaysAndFinds},
    {"ParticleCountBeyondMemory",
     [](const Resources& r) {
         setParticleValue(r, "maxParticles", "<integer>2000000000</integer>");
     },
     [](const Resources&) {
         return Parts{particleEffect() + "maxParticles 2000000000 is outside 0 to 2000"};
     },
     Proof::PlaysAndFinds},
    {"ParticleCountBeyondTheIntegers",
     [](const Resources& r) { setParticleValue(r, "maxParticles", "<real>1e300</real>"); },
     [](const Resources&) {
         // Converting 1e300 to an integer type is undefined in C++, so the value has to be
         // compared while it is still a real number, as the printed 1e+300 shows.
         return Parts{particleEffect() + "maxParticles 1e+300 is outside 0 to 2000"};
     },
     Proof::PlaysAndFinds},
    {"ParticleSpeedInfinite",
     [](const Resources& r) { setParticleValue(r, "speed", "<real>-inf</real>"); },
     [](const Resources&) {
         return Parts{particleEffect() + "speed -inf is outside -16384 to 16384"};
     },
     Proof::PlaysAndFinds},
    {"ParticleGravityNotANumber",
     [](const Resources& r) { setParticleValue(r, "gravityy", "<real>nan</real>"); },
     [](const Resources&) {
         // NaN compares false with both ends of a range, so a range check written with < and >
         // would let it through. It has its own message and falls back to the default.
         return Parts{particleEffect() + "gravityy is not a number (nan); 0 is used"};
     },
     Proof::PlaysAndFinds},
    {"ParticleLifespanWrongType",
     [](const Resources& r) { setParticleValue(r, "particleLifespan", "<string>long</string>"); },
     [](const Resources&) {
         return Parts{particleEffect() + "particleLifespan is not a number; 1 is used"};
     },
     Proof::PlaysAndFinds},
    {"ParticleFileNotAList",
     [](const Resources& r) { r.write(kParticleFile, "sparkle { count: 36 }\n"); },
     [](const Resources&) {
         return Parts{"Cannot load particle effect: starteffect.plist:1: unexpected text"};
     },
     Proof::PlaysAndFinds},

    // Names that would leave the resource root: absolute, climbing out, through a link.
    {"NameAbsolute", [](const Resources& r) { useBackground(r, r.path(background(r))); },
     [](const Resources& r) {
         // The file does exist at this path; the name is refused for its form. The parts leave out
         // the middle, where the rest of the path stands.
         return Parts{"FileUtils: refused the file name '" + r.root(), ": it is an absolute path"};
     },
     Proof::PlaysAndFinds},
    {"NameClimbingOut",
     [](const Resources& r) { useBackground(r, "levels/../../resources/" + background(r)); },
     [](const Resources&) {
         // "levels/.." is back at the root and the second ".." goes above it. The refusal depends
         // on that step, whatever the rest of the name leads to.
         return Parts{"FileUtils: refused the file name 'levels/../../resources/",
                      ": its \"..\" climbs above the search folder"};
     },
     Proof::PlaysAndFinds},
    {"NameThroughALinkOut",
     [](const Resources& r) {
         // The folder stands beside the root and gets a real copy of the background, so the
         // picture could be loaded if the link were followed. That leaves the link as the one
         // cause of the refusal.
         const std::string outside = r.root() + "/../outside";
         fs::create_directories(outside);
         fs::copy_file(r.path(background(r)), outside + "/background.jpg");
         fs::create_directory_symlink(outside, r.path("levels/linked"));
         useBackground(r, "levels/linked/background.jpg");
     },
     [](const Resources& r) {
         return Parts{
             "FileUtils: refused the file name 'levels/linked/background.jpg': a "
             "symbolic link leads it out of " +
             r.root()};
     },
     Proof::PlaysAndFinds},
};

INSTANTIATE_TEST_SUITE_P(Matrix, BadInputTest, ::testing::ValuesIn(kCases),
                         testsupport::CaseName());

// Pictures within the side limit whose pixels would pass the budget of one decoded picture:
// valid pictures, under 1 MB on disk, refused from their headers.
const char* const kPastThePixelBudget =
    "the picture is 8192 x 8192 pixels (256.0 MiB decoded), past the budget of 16777216 pixels "
    "(64.0 MiB) a picture";

// Replaces a picture of the copy with a valid, blank 8192 x 8192 one.
void makeHuge(const Resources& r, const std::string& picture) {
    // 8192 is still within the side limit, so the pixel count must be what refuses it: 67,108,864
    // pixels at 4 bytes are 256 MiB, against a budget of 16,777,216 pixels or 64 MiB.
    r.remove(picture);
    ASSERT_TRUE(testsupport::writeBlankPng(r.path(picture), 8192, 8192)) << picture;
}
// The picture the list sheet names, beside it.
std::string listSheetPicture(const Resources& r) {
    const std::string sheet = listSheet(r);
    // Swaps the extension and keeps the folder: "levels/list.plist" gives "levels/list.png". This
    // relies on the sheet and its picture sharing a base name.
    return sheet.substr(0, sheet.rfind('.')) + ".png";
}

// The first row adds a new picture and points the background at it; the second replaces a shipped
// picture under its own name, so the list sheet needs no edit.
const BadInput kPictureBudgetCases[] = {
    {"PicturePastThePixelBudget",
     [](const Resources& r) {
         makeHuge(r, "levels/huge.png");
         useBackground(r, "levels/huge.png");
     },
     [](const Resources&) { return Parts{cannotLoad("levels/huge.png") + kPastThePixelBudget}; },
     Proof::PlaysAndFinds},
    {"SheetPicturePastThePixelBudget", [](const Resources& r) { makeHuge(r, listSheetPicture(r)); },
     [](const Resources& r) {
         return Parts{cannotLoad(listSheetPicture(r)) + kPastThePixelBudget};
     },
     Proof::PlaysAndFinds},
};

INSTANTIATE_TEST_SUITE_P(PictureBudget, BadInputTest, ::testing::ValuesIn(kPictureBudgetCases),
                         testsupport::CaseName());

// A damaged layout or find sheet, and files that are no files (a FIFO that would block a
// reader, a folder): a find still works, or the level is refused with a notice; never a win
// without a find.
std::string layoutUnreadable(const Resources& r) {
    // Stops before the reason, like cannotLoad. The cut and non-XML rows write the text out
    // instead, because a line number follows the file name directly there.
    return "The layout cannot be read (" + layout(r) + ": ";
}

// Layout rows expect a find and find-sheet rows expect a refusal: items can be placed without a
// layout, but without the find sheet there is nothing to find.
const BadInput kLayoutAndFindSheetCases[] = {
    {"LayoutCutShort", [](const Resources& r) { r.cut(layout(r), r.read(layout(r)).size() / 3); },
     [](const Resources& r) { return Parts{"The layout cannot be read (" + layout(r) + ":"}; },
     Proof::PlaysAndFinds},
    {"LayoutNotXml", [](const Resources& r) { r.write(layout(r), "objects = { Cup = 1; };\n"); },
     [](const Resources& r) { return Parts{"The layout cannot be read (" + layout(r) + ":1: "}; },
     Proof::PlaysAndFinds},
    {"LayoutIsAFifo", [](const Resources& r) { r.replaceWithFifo(layout(r)); },
     [](const Resources& r) {
         // Opening a FIFO for reading normally waits until something opens it for writing, and
         // nothing here does. A plain open would hang the test, so the message must come from a
         // check of the file's type.
         return Parts{layoutUnreadable(r) + "it is a FIFO, not a regular file"};
     },
     Proof::PlaysAndFinds},
    {"LayoutIsAFolder", [](const Resources& r) { r.replaceWithFolder(layout(r)); },
     [](const Resources& r) {
         return Parts{layoutUnreadable(r) + "it is a folder, not a regular file"};
     },
     Proof::PlaysAndFinds},
    {"FindSheetMissing", [](const Resources& r) { r.remove(findSheet(r)); },
     [](const Resources&) {
         // The message is about the level rather than the file, so the parts stand on both sides
         // of what the game writes between them.
         return Parts{"has nothing to find", "; it is not played"};
     },
     Proof::LevelRefused},
    {"FindSheetCutShort",
     [](const Resources& r) { r.cut(findSheet(r), r.read(findSheet(r)).size() / 2); },
     [](const Resources& r) {
         return Parts{"Cannot read sprite sheet: " + findSheet(r) + ":", ": malformed XML ("};
     },
     Proof::LevelRefused},
    {"FindSheetIsAFifo", [](const Resources& r) { r.replaceWithFifo(findSheet(r)); },
     [](const Resources& r) {
         return Parts{"Cannot read sprite sheet: " + findSheet(r) +
                      ": it is a FIFO, not a regular file"};
     },
     Proof::LevelRefused},
    {"FindSheetPictureMissing",
     [](const Resources& r) {
         // The sheet itself stays valid XML and only its picture is gone. The result must be the
         // same as for a missing sheet: no items, so no play.
         r.edit(findSheet(r), "<key>textureFileName</key>\n\t\t<string>",
                "<key>textureFileName</key>\n\t\t<string>gone-");
     },
     [](const Resources& r) {
         return Parts{"Sprite sheet \"" + findSheet(r) + "\": its picture \"", "gone-",
                      "\" cannot be loaded"};
     },
     Proof::LevelRefused},
    {"CatalogueIsAFifo", [](const Resources& r) { r.replaceWithFifo(kCatalogue); },
     [](const Resources&) {
         // SetUp has already read the whole catalogue by the time it becomes a FIFO, so it is the
         // second load, in the test body, that meets it.
         return Parts{"Cannot read LevelListFile.plist: it is a FIFO, not a regular file"};
     },
     Proof::MenusRun},
};

// Runs the same test body over another table. The suite name comes first in the test's name, as in
// LayoutsAndFindSheets/BadInputTest.GivesItsMessageAndTheGameGoesOn/LayoutCutShort, so a filter
// can pick out one table.
INSTANTIATE_TEST_SUITE_P(LayoutsAndFindSheets, BadInputTest,
                         ::testing::ValuesIn(kLayoutAndFindSheetCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Names holding the five XML special characters, escaped in the catalogue, read back as they
// were meant: the level's picture under such a name loads, and the level keeps its name.
using SpecialNamesTest = DamagedResourcesFixture;

TEST_F(SpecialNamesTest, NamesWithXmlSpecialCharactersReadBackAsMeant) {
    const Resources& r = *resources;
    // The name as it stands on disk, with the characters unescaped. The catalogue gets the escaped
    // form, and the two meet only if the reader turns &amp; back into & and so on.
    const std::string picture = "levels/b&g <\"1\">'s.jpg";
    // A copy under the new name, so the picture is known to load and a failure can only come from
    // the name.
    fs::copy_file(r.path(r.level.backgroundName), r.path(picture));
    editFirstLevel(r, "LevelBackgroundName", r.level.backgroundName,
                   "<string>levels/b&amp;g &lt;&quot;1&quot;&gt;&apos;s.jpg</string>");
    editFirstLevel(r, "LevelName", r.level.levelName,
                   "<string>Tom &amp; Jerry&apos;s &lt;&quot;Den&quot;&gt;</string>");
    proveThePlayGoesOn();
    // Checked after the play, so the names have gone the whole way from the catalogue to the level
    // that was played.
    EXPECT_EQ(GameManager::instance()->selectedLevel.levelName, "Tom & Jerry's <\"Den\">");
    EXPECT_EQ(GameManager::instance()->selectedLevel.backgroundName, picture);
    // Also fails if another picture cannot be loaded, since the part names no file. The
    // background's own failure would begin with the same words.
    EXPECT_FALSE(logged({"Cannot load picture"})) << allLogLines();
}

// An effect asking for more particles than a frame can draw is bounded from its first frame:
// every find's effect holds at most 2000 particles, which at their largest cover at most
// 8,192,000 square design units, and the play goes on.
struct ParticleLoad {
    const char* name;
    // Written to the file one after the other before the play starts. A key must already be in the
    // effect, as setParticleValue replaces values and adds none.
    std::vector<std::pair<std::string, std::string>> values;  // key, value element
    // Holds only what follows the file name, because the test puts particleEffect() in front of
    // it.
    std::string message;
};

void PrintTo(const ParticleLoad& c, std::ostream* out) {
    *out << c.name;
}

class ParticleLoadTest : public DamagedResourcesFixture,
                         public ::testing::WithParamInterface<ParticleLoad> {
protected:
    // Needs a running level, since it goes through playLayer(). The pointers belong to the scene
    // and are good only as long as the effects stay in it.
    std::vector<engine::ParticleSystem*> effects() const {
        std::vector<engine::ParticleSystem*> found;
        for (engine::Node* child : playLayer()->childByTag(GameScene::kEffectsTag)->children()) {
            // Other kinds of node under the effects node give null here and are left out.
            if (auto* effect = dynamic_cast<engine::ParticleSystem*>(child))
                found.push_back(effect);
        }
        return found;
    }
};

TEST_P(ParticleLoadTest, EachFindsEffectStaysWithinWhatAFrameCanDraw) {
    const ParticleLoad& c = GetParam();
    for (const auto& [key, element] : c.values) {
        setParticleValue(*resources, key, element);
        if (HasFatalFailure())
            return;
    }
    // Started after the edits, so that the effect is read from the changed file.
    startPlay(0, 0, 1);
    GameManager* gm = GameManager::instance();
    run("wait 1.5");
    const int before = gm->TotalItemsRemaining();
    run("find 0");
    // Looked up right after the find, without a wait, so that the frames counted below are the
    // effect's first ones.
    ASSERT_EQ(effects().size(), 1u) << "the find shows an effect";
    engine::ParticleSystem* effect = effects().front();
    const engine::EmitterConfig& config = effect->config();
    // A particle's size is its base plus or minus the variance, and the variance may be negative
    // in the file, so its absolute value gives the upper bound. The larger of start and finish
    // counts, as the size moves between them.
    const float largest = std::max(config.startSize + std::abs(config.startSizeVariance),
                                   config.finishSize + std::abs(config.finishSizeVariance));
    // The bounds are checked after every one of the twelve frames, so a burst that later dies down
    // would still be caught.
    for (int frame = 0; frame < 12; ++frame) {
        harness->runFrame();
        ASSERT_LE(effect->particleCount(), 2000u) << "after frame " << frame;
        // The area of squares at the largest size. At 2000 particles the bound allows 64 units a
        // side (2000 x 64 x 64 = 8,192,000); at 514 units it allows 31. The bound is below 2^24,
        // so a float holds it exactly.
        ASSERT_LE(static_cast<float>(effect->particleCount()) * largest * largest, 8192000.0f)
            << effect->particleCount() << " particles of up to " << largest
            << " units, after frame " << frame;
    }
    // An effect cut down to nothing would pass both bounds above, so some particles must remain.
    EXPECT_GT(effect->particleCount(), 0u) << "the effect still shows";
    run("wait 1.0");
    EXPECT_EQ(gm->TotalItemsRemaining(), before - 1) << "an item is found";
    EXPECT_NE(playLayer(), nullptr) << "the level still plays";
    EXPECT_TRUE(logged({particleEffect() + c.message})) << allLogLines().substr(0, 20000);
}

// The first case breaks the count's own range. In the second, 2000 and 500 are both within their
// ranges, and only together do they cover too much, so it tests the bound on the area. Its 514 is
// the size of 500 with the variance added.
INSTANTIATE_TEST_SUITE_P(
    Particles, ParticleLoadTest,
    ::testing::Values(ParticleLoad{"TenMillionParticles",
                                   {{"maxParticles", "<integer>10000000</integer>"}},
                                   "maxParticles 10000000 is outside 0 to 2000; 2000 is used"},
                      ParticleLoad{"TwoThousandScreenSizedParticles",
                                   {{"maxParticles", "<integer>2000</integer>"},
                                    {"startParticleSize", "<real>500</real>"}},
                                   "maxParticles 2000 of up to 514 units would cover"}),
    testsupport::CaseName());

}  // namespace
