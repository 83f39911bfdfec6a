/*
 * Holds the game's shared state behind one instance: the catalogue, the chosen category and level,
 * the items in play and the sound switches. LoadCategoryListFromFile fills the catalogue;
 * SetSelectedCategory and then SetSelectedLevelIndex copy one level out of it into selectedLevel.
 * LoadLevelItems gives that copy its items, from a layout file or at random, and draws the first
 * ones to find. During play, RemoveItemFromList and RemoveItemFromeSelectedLevelList take items
 * out again. A broken entry in a catalogue or layout is logged and left out, so it does not cost
 * the rest of the file.
 */
#include "GameManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Value.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/services/Analytics.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/HostBridge.h"
#include "engine/Stage.h"
#include "Item.h"
#include "Utils.h"

// Slashes separate the packages, the form JNI uses for class names. showAds and ShareNetwork both
// call methods of this class by name.
const char* const NativeActivityClassName = "org/glimmerfind/game/AppActivity";

namespace {

const char* const kCatalogueFile = "LevelListFile.plist";

// The type a required key must hold: its test, and its name in messages ("a string").
struct KeyType {
    // A pointer to a member function, so that one requiredKey can test for whichever type the
    // caller names. It needs a value to be called on, which is why requiredKey checks for null
    // first.
    bool (engine::Value::*holds)() const;
    const char* name;
};
constexpr KeyType kString{&engine::Value::isString, "a string"};
constexpr KeyType kNumber{&engine::Value::isNumber, "a number"};
constexpr KeyType kBoolean{&engine::Value::isBool, "a boolean"};
constexpr KeyType kDictionary{&engine::Value::isDictionary, "a dictionary"};

// The value under `key` when it holds `type`; otherwise null, with *problem set to
// `missing the key "K"` or `expected a <type> for "K"`.
const engine::Value* requiredKey(const engine::ValueDict& dict, const char* key,
                                 const KeyType& type, std::string* problem) {
    const engine::Value* v = dict.find(key);
    if (v && (v->*type.holds)())
        return v;
    *problem =
        (v ? std::string("expected ") + type.name + " for" : std::string("missing the key")) +
        " \"" + key + "\"";
    return nullptr;
}

// requiredKey that logs "<where>: <problem>; <outcome>" (without the outcome when null).
const engine::Value* requiredKey(const engine::ValueDict& dict, const char* key,
                                 const KeyType& type, const std::string& where,
                                 const char* outcome = "skipped") {
    std::string problem;
    // Passing a std::string pointer picks the overload above, which reports the problem without
    // logging it; passing a std::string picks this one.
    const engine::Value* v = requiredKey(dict, key, type, &problem);
    if (!v) {
        engine::Log::writef("%s: %s%s%s", where.c_str(), problem.c_str(), outcome ? "; " : "",
                            outcome ? outcome : "");
    }
    return v;
}

// Reads one string of a dictionary; otherwise logs what is wrong and what follows from it.
bool readString(const engine::ValueDict& dict, const char* key, std::string& out,
                const std::string& where, const char* outcome = "skipped") {
    // On failure out keeps what it held, so the caller's default stands: a category without a name
    // keeps an empty one.
    const engine::Value* v = requiredKey(dict, key, kString, where, outcome);
    if (v)
        out = v->asString();
    return v != nullptr;
}

bool readNumber(const engine::ValueDict& dict, const char* key, double& out,
                const std::string& where) {
    const engine::Value* v = requiredKey(dict, key, kNumber, where);
    if (v)
        out = v->asDouble();
    return v != nullptr;
}

// Names a key of a dictionary at `where` that the loader does not read.
void logIgnoredKey(const std::string& where, const std::string& key, const char* why = "") {
    engine::Log::writef("%s: ignored the key \"%s\"%s", where.c_str(), key.c_str(), why);
}

// Logs each key of dict that is not among known.
void logIgnoredKeys(const engine::ValueDict& dict, std::initializer_list<std::string_view> known,
                    const std::string& where) {
    for (const auto& [key, value] : dict) {
        // An unknown key is just reported, never an error, so extra keys in a file do not stop it
        // from loading.
        if (std::find(known.begin(), known.end(), key.view()) == known.end())
            logIgnoredKey(where, key.str());
    }
}

// The number of a level key "Level_<digits>" without its leading zeros ("Level_010" gives
// "10", "Level_00" gives "0"); nullopt for any other key.
std::optional<std::string> levelNumber(std::string_view key) {
    constexpr std::string_view kPrefix = "Level_";
    if (!key.starts_with(kPrefix) || key.size() == kPrefix.size())
        return std::nullopt;
    const std::string_view digits = key.substr(kPrefix.size());
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // For digits that are all zeros the search gives npos, the largest size_t, and min then picks
    // the last position. One digit is therefore always kept: "00" gives position 1 and so "0".
    const size_t first = std::min(digits.find_first_not_of('0'), digits.size() - 1);
    return std::string(digits.substr(first));
}

// A level of the catalogue; false (logged) when a key is missing or has another type.
bool readLevel(const engine::ValueDict& dict, const std::string& where, Level& level) {
    // Checked first, so a level without a usable lock flag is refused before anything else is read
    // or its extra keys are reported.
    const engine::Value* locked = requiredKey(dict, "Locked", kBoolean, where);
    if (!locked)
        return false;
    level.locked = locked->asBool();
    logIgnoredKeys(
        dict,
        {"LevelName", "LevelBackgroundName", "LevelCode", "Locked", "LevelIcon",
         "FindLevelItemsplistfile", "OriginalLevelItemsplistfile", "LevelCoridantesFileName"},
        where);
    // The chain stops at the first string that fails, so one log line may stand for several
    // missing keys. The level may then be half filled; the caller drops it.
    return readString(dict, "LevelName", level.levelName, where) &&
           readString(dict, "LevelBackgroundName", level.backgroundName, where) &&
           readString(dict, "LevelCode", level.levelCode, where) &&
           readString(dict, "LevelIcon", level.levelIcon, where) &&
           readString(dict, "FindLevelItemsplistfile", level.findItemsFile, where) &&
           readString(dict, "OriginalLevelItemsplistfile", level.originalItemsFile, where) &&
           readString(dict, "LevelCoridantesFileName", level.coordinatesFile, where);
}

// Whether an item can be placed as a layout entry says: a position within kMaxCoordinate design
// units of the origin, and a scale and an angle that a float holds.
bool isPlaceable(double x, double y, double scale, double angle) {
    // Written so that a NaN fails every comparison.
    const double floatMax = std::numeric_limits<float>::max();
    constexpr double kMaxCoordinate = GameManager::kMaxCoordinate;
    return std::fabs(x) <= kMaxCoordinate && std::fabs(y) <= kMaxCoordinate &&
           std::fabs(scale) <= floatMax && std::fabs(angle) <= floatMax;
}

// Reads a property list whose root is a dictionary; logs and returns null otherwise.
const engine::ValueDict* readDictionaryFile(const std::string& file, engine::PlistResult& result) {
    // The returned pointer leads into result.value, so the caller must keep result alive and
    // unmoved for as long as it uses the dictionary.
    result = engine::FileUtils::instance().readPlist(file);
    if (!result.ok()) {
        engine::Log::writef("Cannot read %s", result.error.c_str());
        return nullptr;
    }
    if (!result.value.isDictionary()) {
        engine::Log::writef("%s: expected a dictionary at the top", file.c_str());
        return nullptr;
    }
    return &result.value.asDictionary();
}

}  // namespace

GameManager* GameManager::instance() {
    // Created on the first call and never deleted, so it stays usable while other static objects
    // are destroyed at exit.
    static GameManager* manager = new GameManager();
    return manager;
}

// Assigns a fresh manager over the old one in place, so pointers obtained from instance() stay
// valid. The catalogue goes too, and the next load reads the file again.
void GameManager::reset() {
    *this = GameManager();
}

// Selection -------------------------------------------------------------------

bool GameManager::hasSelectedCategory(const char* caller) const {
    // SetSelectedCategory stores its index unchecked, and the catalogue may be empty, so the
    // methods that index categories by it ask here first.
    if (selectedCategoryIndex >= 0 && selectedCategoryIndex < static_cast<int>(categories.size())) {
        return true;
    }
    engine::Log::writef("GameManager::%s: no category %d among the %zu loaded", caller,
                        selectedCategoryIndex, categories.size());
    return false;
}

void GameManager::SetSelectedCategory(int index) {
    selectedCategoryIndex = index;
}

// Returns a copy, so later changes to the catalogue do not show in it. Without a valid selection
// the result is an empty Category.
Category GameManager::GetSelectedCategory() {
    if (!hasSelectedCategory("GetSelectedCategory"))
        return Category();
    return categories[selectedCategoryIndex];
}

void GameManager::SetSelectedLevelIndex(int index) {
    if (!hasSelectedCategory("SetSelectedLevelIndex"))
        return;
    const auto& levels = categories[selectedCategoryIndex].levels;
    // A refused index leaves both the old index and the old level in place, so the two do not
    // drift apart here.
    if (index < 0 || index >= static_cast<int>(levels.size())) {
        engine::Log::writef(
            "GameManager::SetSelectedLevelIndex: no level %d in category %d (%zu levels)", index,
            selectedCategoryIndex, levels.size());
        return;
    }
    selectedLevelIndex = index;
    // This is a copy: the items loaded and removed during play change selectedLevel and leave the
    // catalogue's entry as it was.
    selectedLevel = levels[index];
}

// Replaces the level alone. selectedLevelIndex stays, so SelectNextLevel goes on counting from the
// index set before.
void GameManager::SetSelectedLevel(Level level) {
    selectedLevel = std::move(level);
}

Level GameManager::GetSelectedLevel() {
    return selectedLevel;
}

void GameManager::SelectNextLevel() {
    if (!hasSelectedCategory("SelectNextLevel"))
        return;
    // Raised before the range check, so the last level of a category leads on to the next
    // category. In a category of 10 levels, index 9 becomes 10, which is past the end.
    ++selectedLevelIndex;
    if (selectedLevelIndex >= static_cast<int>(categories[selectedCategoryIndex].levels.size())) {
        // On to the next category that has levels, wrapping to the first.
        const int count = static_cast<int>(categories.size());
        int next = selectedCategoryIndex;
        // The loop takes at most count steps, so it ends even when no category has levels. Its
        // last step comes back to the current category: with 3 categories and index 2 it tries 0,
        // 1 and 2.
        for (int step = 0; step < count; ++step) {
            next = (next + 1) % count;
            if (!categories[next].levels.empty())
                break;
        }
        selectedCategoryIndex = next;
        selectedLevelIndex = 0;
        // Frames that nothing uses any more are dropped on leaving a category, before the next
        // level's pictures are loaded.
        engine::Stage::instance()->spriteFrameCache().removeUnusedSpriteFrames();
    }
    // Goes through the checked setter to copy the level. If no category has levels, the setter
    // logs this and the previous level stays selected.
    SetSelectedLevelIndex(selectedLevelIndex);
    engine::Analytics::logEvent(selectedLevel.levelName);
}

// Play state ------------------------------------------------------------------

void GameManager::GivePenelty() {
    ++wrongClicks;
    // The cost depends on the difficulty: 0 takes 3 off the remaining time and any other value
    // takes 1, so 60 becomes 57 or 59.
    remainingTime -= difficulty == 0 ? 3 : 1;
}

int GameManager::TotalItemsRemaining() {
    // Counts the items on show and those still queued, so moving one from the queue to the list
    // does not change the total.
    return static_cast<int>(selectedLevel.findList.size() + selectedLevel.waitingItems.size());
}

// Catalogue and level items ---------------------------------------------------

void GameManager::LoadCategoryListFromFile() {
    // A filled catalogue is not read again, which makes repeated calls cheap. After a failed read
    // it is still empty, so the next call tries again.
    if (!categories.empty())
        return;
    // Must outlive the whole loop: root, the entries and the value pointers collected below all
    // lead into it.
    engine::PlistResult result;
    const engine::ValueDict* root = readDictionaryFile(kCatalogueFile, result);
    if (!root)
        return;
    logIgnoredKeys(*root, {"Category"}, kCatalogueFile);
    const engine::Value* all = requiredKey(*root, "Category", kDictionary, kCatalogueFile, nullptr);
    if (!all)
        return;
    for (const auto& [key, entry] : all->asDictionary()) {
        const std::string where = std::string(kCatalogueFile) + ": category \"" + key.str() + "\"";
        if (!entry.isDictionary()) {
            engine::Log::writef("%s: expected a dictionary; skipped", where.c_str());
            continue;
        }
        const engine::ValueDict& dict = entry.asDictionary();
        // Without a dictionary of levels the category is left out entirely. With an empty one it
        // is kept, and SelectNextLevel steps over it.
        const engine::Value* levels = requiredKey(dict, "Levels", kDictionary, where);
        if (!levels)
            continue;
        logIgnoredKeys(dict, {"CategoryName", "BackgroundImage", "CatItemsList", "Levels"}, where);
        // The level selection needs none of these: a category lacking one keeps its levels.
        Category category;
        readString(dict, "CategoryName", category.categoryName, where, "left empty");
        readString(dict, "BackgroundImage", category.backgroundImage, where, "left empty");
        readString(dict, "CatItemsList", category.itemsListFile, where, "left empty");

        // The levels are the keys "Level_<number>", in the order of their numbers; a gap in
        // the numbering loses nothing.
        struct NumberedLevel {
            std::string number;
            std::string key;
            const engine::Value* value;
        };
        std::vector<NumberedLevel> numbered;
        for (const auto& [levelKey, value] : levels->asDictionary()) {
            if (std::optional<std::string> number = levelNumber(levelKey.view())) {
                numbered.push_back({std::move(*number), levelKey.str(), &value});
            } else {
                logIgnoredKey(where + " \"Levels\"", levelKey.str(),
                              "; a level's key is \"Level_\" and its number");
            }
        }
        // With leading zeros gone, a shorter number is a smaller one, and equal lengths compare as
        // text: "9" comes before "10", and "10" before "12". No conversion to an integer means no
        // overflow on long numbers. Keys with the same number, such as "Level_1" and "Level_01",
        // both stay, in the order the dictionary gave them.
        std::stable_sort(
            numbered.begin(), numbered.end(), [](const NumberedLevel& a, const NumberedLevel& b) {
                return a.number.size() != b.number.size() ? a.number.size() < b.number.size()
                                                          : a.number < b.number;
            });
        for (const NumberedLevel& numberedLevel : numbered) {
            const std::string levelWhere = where + " level \"" + numberedLevel.key + "\"";
            if (!numberedLevel.value->isDictionary()) {
                engine::Log::writef("%s: expected a dictionary; skipped", levelWhere.c_str());
                continue;
            }
            Level level;
            if (!readLevel(numberedLevel.value->asDictionary(), levelWhere, level))
                continue;
            // The index is the position among the levels kept, not the number in the key: if
            // "Level_2" is broken, "Level_3" gets index 1. SetSelectedLevelIndex expects this same
            // position.
            level.levelIndex = static_cast<int>(category.levels.size());
            category.levels.push_back(std::move(level));
        }
        categories.push_back(std::move(category));
    }
}

void GameManager::LoadLevelItems() {
    auto& frames = engine::Stage::instance()->spriteFrameCache();
    // Both sheets are registered before any item is made, because creating an item fails when its
    // sprite frame is not found.
    frames.addSpriteFramesWithFile(selectedLevel.originalItemsFile);
    frames.addSpriteFramesWithFile(selectedLevel.findItemsFile);
    selectedLevel.itemList.clear();
    layoutReport = LevelLayoutReport();
    layoutReport.file = selectedLevel.coordinatesFile;
    // Random placement is for a layout that is absent or unreadable as a whole. A readable layout
    // whose entries were all skipped still counts as read and leaves the level without items.
    if (!readLayout())
        placeItemsAtRandom();
    drawFindList();
}

bool GameManager::readLayout() {
    const std::string& file = selectedLevel.coordinatesFile;
    // The text is kept for the editor, whose save changes only what it changed in it.
    std::string text;
    engine::PlistResult layout = engine::FileUtils::instance().readPlist(file, &text);
    // An absent file leaves layoutReport.problem unset, unlike a file that is there but cannot be
    // read, so the two cases can be told apart later.
    if (layout.missing) {
        engine::Log::writef("%s: no layout file; the items are placed at random", file.c_str());
        return false;
    }
    std::string problem;
    const engine::Value* objects =
        layout.ok() && layout.value.isDictionary()
            ? requiredKey(layout.value.asDictionary(), "objects", kDictionary, &problem)
            : nullptr;
    // Three failures meet here: a file that does not parse, a root that is not a dictionary, and a
    // missing or wrong "objects" key. The problem string is filled just in the last case, so the
    // other two are tested first.
    if (!objects) {
        if (!layout.ok()) {
            layoutReport.problem = layout.error;
        } else if (!layout.value.isDictionary()) {
            layoutReport.problem = file + ": expected a dictionary at the top";
        } else {
            layoutReport.problem = file + ": " + problem;
        }
        engine::Log::writef("The layout cannot be read (%s); the items are placed at random",
                            layoutReport.problem.c_str());
        return false;
    }
    // Must run before the tree is moved below, since objects points into layout.value.
    readLayoutItems(objects->asDictionary());
    layoutReport.text = std::move(text);
    layoutReport.tree = std::move(layout.value);
    return true;
}

void GameManager::drawFindList() {
    selectedLevel.UpdateFindItemList();
    selectedLevel.findList.clear();
    // Moves up to three items from the front of the queue. With 5 waiting, 3 go on show and 2 stay
    // queued; with 2 waiting, both go on show.
    while (selectedLevel.findList.size() < 3 && !selectedLevel.waitingItems.empty()) {
        selectedLevel.findList.push_back(selectedLevel.waitingItems.front());
        selectedLevel.waitingItems.pop_front();
    }
    itemsToFind = TotalItemsRemaining();
}

void GameManager::readLayoutItems(const engine::ValueDict& objects) {
    const std::string& file = selectedLevel.coordinatesFile;
    size_t pastTheLast = 0;
    for (const auto& [frameKey, entry] : objects) {
        const std::string frameName = frameKey.str();
        const std::string where = file + ": item \"" + frameName + "\"";
        const auto unread = [&] { layoutReport.unreadKeys.push_back(frameName); };
        // The limit is on items placed, so skipped entries use up no room. Entries met once the
        // level is full are counted and noted as unread without being checked.
        if (selectedLevel.itemList.size() == kMaxItems) {
            ++pastTheLast;
            unread();
            continue;
        }
        if (!entry.isDictionary()) {
            engine::Log::writef("%s: expected a dictionary; skipped", where.c_str());
            unread();
            continue;
        }
        const engine::ValueDict& dict = entry.asDictionary();
        std::string itemName;
        double x = 0, y = 0, scale = 1, angle = 0;
        // Reading stops at the first key that fails, so one bad entry gives one log line. Its key
        // goes to unreadKeys, so the report still names what was not placed.
        if (!readNumber(dict, "X", x, where) || !readNumber(dict, "Y", y, where) ||
            !readString(dict, "ItemName", itemName, where) ||
            !readNumber(dict, "Scale", scale, where) || !readNumber(dict, "Angle", angle, where)) {
            unread();
            continue;
        }
        // Comes before the casts below, because converting a double to a type that cannot hold its
        // value is undefined in C++. The cast to long long drops the fraction: 12.9 becomes 12 and
        // -12.9 becomes -12.
        if (!isPlaceable(x, y, scale, angle)) {
            engine::Log::writef(
                "%s: cannot place X %g, Y %g, Scale %g, Angle %g (a position "
                "lies within %.0f design units, every number is finite); "
                "skipped",
                where.c_str(), x, y, scale, angle, kMaxCoordinate);
            unread();
            continue;
        }
        Item* item = Item::create(itemName, frameName, static_cast<float>(scale),
                                  static_cast<float>(angle), Item::listFrameNameFor(frameName));
        if (!item) {
            engine::Log::writef("%s: no sprite frame of that name; skipped", where.c_str());
            unread();
            continue;
        }
        // Positions are whole design units, truncated towards zero.
        item->setPosition(static_cast<float>(static_cast<long long>(x)),
                          static_cast<float>(static_cast<long long>(y)));
        selectedLevel.itemList.push_back(item);
    }
    if (pastTheLast > 0) {
        engine::Log::writef("%s: %zu items past the first %zu are left out; a level can hold %zu",
                            file.c_str(), pastTheLast, kMaxItems, kMaxItems);
    }
}

void GameManager::placeItemsAtRandom() {
    engine::PlistResult result;
    const engine::ValueDict* root = readDictionaryFile(selectedLevel.findItemsFile, result);
    const engine::Value* sheet = root ? root->find("frames") : nullptr;
    const engine::Size window = Utils::windowSize();
    const long w = static_cast<long>(window.width);
    const long h = static_cast<long>(window.height);
    // The lowest fifth of the y range is kept free of items. For a height of 640, q is 128 and y
    // runs from 128 to 639.
    const long q = h / 5;
    // Both w and h - q are divisors of the remainders below, so neither may be zero. The level
    // then simply gets no items.
    if (!sheet || !sheet->isDictionary() || w <= 0 || h - q <= 0)
        return;
    const engine::ValueDict& pictures = sheet->asDictionary();
    size_t visited = 0;
    for (const auto& [frameKey, entry] : pictures) {
        if (selectedLevel.itemList.size() == kMaxItems) {
            engine::Log::writef(
                "%s: %zu pictures past the first %zu items are left out; a level can hold %zu",
                selectedLevel.findItemsFile.c_str(), pictures.size() - visited, kMaxItems,
                kMaxItems);
            break;
        }
        // Counts the pictures tried, including those that gave no item. It is raised after the
        // limit check, so the picture that met the limit is among those reported as left out.
        ++visited;
        const std::string frameName = frameKey.str();
        // lrand48 returns no negative numbers, so the remainder lies between 0 and w - 1.
        const long x = lrand48() % w;
        const long y = q + lrand48() % (h - q);
        Item* item =
            Item::create(frameName, frameName, 1.0f, 0.0f, Item::listFrameNameFor(frameName));
        if (!item)
            continue;
        item->setPosition(static_cast<float>(x), static_cast<float>(y));
        selectedLevel.itemList.push_back(item);
    }
}

bool GameManager::RemoveItemFromList(Item* item) {
    auto& list = selectedLevel.findList;
    // Items are matched by pointer, so two items with the same name stay distinct. False means the
    // item is not among those on show, even if it is waiting in the queue.
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end())
        return false;
    list.erase(it);
    // The freed place is filled from the queue, at the end of the list: with A, B, C on show and D
    // waiting, removing B gives A, C, D.
    if (!selectedLevel.waitingItems.empty()) {
        list.push_back(selectedLevel.waitingItems.front());
        selectedLevel.waitingItems.pop_front();
    }
    return true;
}

void GameManager::RemoveItemFromeSelectedLevelList(Item* item) {
    auto& list = selectedLevel.itemList;
    // An item not in this level's list is left untouched, so a second call for the same item does
    // nothing.
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end())
        return;
    list.erase(it);
    item->setVisible(false);
    item->removeFromParent();
}

std::string GameManager::GetItemstoFindText() {
    std::string text;
    int counter = 0;
    for (const Item* item : selectedLevel.findList) {
        if (counter > 7) {
            text += "\n";
            counter = 0;
        }
        ++counter;
        text += " " + item->itemName + " - ";
    }
    // Items placed at random carry their frame name as item name, which can end in ".png"; the
    // suffix is removed from the finished text.
    return ReplaceAll(text, ".png", "");
}

void GameManager::LoadCategoryItems() {
    if (!hasSelectedCategory("LoadCategoryItems"))
        return;
    // A reference, so the frame names are stored in the catalogue itself and not in a copy.
    Category& category = categories[selectedCategoryIndex];
    engine::PlistResult result;
    const engine::ValueDict* root = readDictionaryFile(category.itemsListFile, result);
    // Cleared before the checks, so a failed read leaves an empty list and not the names of an
    // earlier one.
    category.itemFrames.clear();
    const engine::Value* frames = root ? root->find("frames") : nullptr;
    if (!frames || !frames->isDictionary()) {
        // When root is null, readDictionaryFile has already logged the reason, so this message is
        // kept for a file that lacks the dictionary.
        if (root)
            engine::Log::writef("%s: no \"frames\" dictionary", category.itemsListFile.c_str());
        return;
    }
    for (const auto& [key, value] : frames->asDictionary()) {
        category.itemFrames.push_back(key.str());
    }
}

// Sound cues ------------------------------------------------------------------

void GameManager::PreloadSoundEffectAndMusic() {}

void GameManager::PlayMusic() {}

void GameManager::StartPlayMusic() {
    // Calling this with the music switched off does nothing, so callers need not check musicOn
    // themselves.
    if (!musicOn)
        return;
    auto& audio = engine::AudioEngine::instance();
    audio.preloadBackgroundMusic("music.mp3");
    if (!audio.isBackgroundMusicPlaying())
        audio.playBackgroundMusic("music.mp3", false);
}

void GameManager::SwitchMusic(bool on) {
    // Set first, because StartPlayMusic reads it and would return at once if it were still false.
    musicOn = on;
    if (on) {
        StartPlayMusic();
    } else {
        engine::AudioEngine::instance().stopBackgroundMusic();
    }
}

void GameManager::playGatedEffect(const char* file) {
    // Effects follow soundOn and music follows musicOn, so one can be off while the other plays.
    if (soundOn)
        engine::AudioEngine::instance().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void GameManager::PlayClickSound() {
    playGatedEffect("Click.mp3");
}

void GameManager::PlayCorrectSound() {
    playGatedEffect("correct.mp3");
}

void GameManager::PlayWrongSound() {
    playGatedEffect("wrong.mp3");
}

// Host requests ---------------------------------------------------------------

void GameManager::showAds() {
    if (engine::HostBridge::call(NativeActivityClassName, "showAdPopup")) {
        engine::Log::write("Add Show Requested");
    }
}

void GameManager::ShareNetwork(ShareNetworks network) {
    // Stays null for a value that is none of the three networks, and the host is then not called.
    // The method names must match those of the host class exactly, which the compiler cannot
    // check.
    const char* method = nullptr;
    switch (network) {
        case Facebook:
            method = "FacebookIconClicked";
            break;
        case Twitter:
            method = "TwitterIconClicked";
            break;
        case WhatsApp:
            method = "WhatsAppIconClicked";
            break;
    }
    if (!method)
        return;
    if (engine::HostBridge::call(NativeActivityClassName, method)) {
        engine::Log::write("Social Network Shared");
    }
}
