#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Category.h"
#include "Level.h"
#include "LevelLayoutReport.h"

class Item;

// The host activity's class in JNI's slash-separated form.
// Named as the host contract names it.
extern const char* const NativeActivityClassName;  // NOLINT(readability-identifier-naming)

// Share targets of the main menu's share buttons.
enum ShareNetworks { Facebook = 0, Twitter = 1, WhatsApp = 3 };

// The one process-wide object every screen shares: the catalogue, the
// player's choice, the state of the play and the two sound switches.
class GameManager {
public:
    // The one game manager, made on first use and never destroyed.
    static GameManager* instance();

    // Selection -----------------------------------------------------------------
    void SetSelectedCategory(int index);
    // A copy of the selected category (an empty one, logged, when there is none).
    Category GetSelectedCategory();
    // Selects level `index` of the selected category (from the catalogue: no items).
    void SetSelectedLevelIndex(int index);
    void SetSelectedLevel(Level level);
    // A copy of the selected level; its item lists name the same items.
    Level GetSelectedLevel();
    // Moves on to the next level, wrapping to the next category and to the
    // first category, and sends the new level's name as an analytics event.
    void SelectNextLevel();

    // Play state ----------------------------------------------------------------
    // The whole time of a play at `difficulty`: 240 s easy (0), 20 s hard (1).
    static int PlaySeconds(int difficulty) { return difficulty == 0 ? 240 : 20; }
    // Charges a wrong tap: one more wrong click, 3 s off on easy, 1 s on hard.
    void GivePenelty();
    int TotalItemsRemaining();

    // Catalogue and level items -------------------------------------------------
    // Reads "LevelListFile.plist" unless a catalogue is loaded.
    void LoadCategoryListFromFile();
    // A layout position is whole design units held in a float: beyond 2^24 a float has no
    // whole numbers left to tell neighbouring places apart, so an item further out than this
    // (or with a scale or angle that is not a finite float) is a damaged entry, logged and
    // skipped.
    static constexpr double kMaxCoordinate = 16777216.0;

    // The most items a level draws: only the tags 2000 to 2199 can be found. Entries past
    // these are logged and left out (and kept by the editor's save).
    static constexpr size_t kMaxItems = 200;

    // Loads the selected level's sprite sheets and items and draws the items to find. A
    // layout file that is missing, or there but unreadable, gives every picture of the find
    // sheet at a random place; `layoutReport` says what could not be read.
    void LoadLevelItems();
    // Takes a found item out of the find list and moves the next waiting one in.
    bool RemoveItemFromList(Item* item);
    // Deletes an item from the selected level (the editor).
    void RemoveItemFromeSelectedLevelList(Item* item);
    std::string GetItemstoFindText();
    void LoadCategoryItems();

    // Sound cues ----------------------------------------------------------------
    void PreloadSoundEffectAndMusic();
    void PlayMusic();
    // The play's music: when musicOn, "music.mp3" once from its start unless music plays.
    void StartPlayMusic();
    // The settings dialog's music box: sets musicOn; off stops the music at once, on starts
    // the play's music.
    void SwitchMusic(bool on);
    void PlayClickSound();
    void PlayCorrectSound();
    void PlayWrongSound();

    // Host requests -------------------------------------------------------------
    void showAds();
    void ShareNetwork(ShareNetworks network);

    // Resets every field to its starting value (tests).
    void reset();

    std::vector<Category> categories;
    bool timeUp = false;
    int difficulty = 0;
    int mode = 0;
    float findDivisor = 2.9f;
    int wrongClicks = 0;
    int remainingTime = 60;
    // How many items the last LoadLevelItems drew for the play to find, all told.
    int itemsToFind = 0;
    bool soundOn = true;
    bool musicOn = true;
    Level selectedLevel;
    int selectedLevelIndex = 0;
    int selectedCategoryIndex = 0;
    // What the last LoadLevelItems could not read of the selected level's layout.
    LevelLayoutReport layoutReport;

private:
    GameManager() = default;
    bool hasSelectedCategory(const char* caller) const;
    // Reads the items of the selected level's layout file and keeps its text and tree in
    // layoutReport; false (logged, with layoutReport.problem set when the file is there) when
    // the file gives no "objects" dictionary.
    bool readLayout();
    // The items of the layout's "objects" dictionary; the entries that give none go to
    // layoutReport.
    void readLayoutItems(const engine::ValueDict& objects);
    // Every picture of the find sheet, at random places clear of the bottom fifth.
    void placeItemsAtRandom();
    // Draws the items to find from the loaded items: the first three in the find list, the
    // rest waiting.
    void drawFindList();
    void playGatedEffect(const char* file);
};
