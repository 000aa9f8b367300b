#pragma once
// The player's record in the key-value store: balances, campaign progress, volumes, the shop's
// state and the chapters whose information popup was shown.
//
// Nothing is kept in memory: every read goes to the store and every write reaches the store
// within the call (a list or map is read, changed and written back whole). SaveData never
// flushes the store; the parts of the game that must have a value on disk flush it themselves.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/save/ChapterData.h"
#include "game/save/LevelData.h"
#include "game/save/SelectableItem.h"

namespace game {

class SaveData {
  public:
    SaveData() = delete;

    // --- Scalar values (a write stores the value as given: no checks, no flush).
    static int32_t SavedChapterUnlocked();  // default 1
    static void SetSavedChapterUnlocked(int32_t v);
    static int32_t SavedCurrentLevel();
    static void SetSavedCurrentLevel(int32_t v);
    static int32_t SavedCurrentChapter();
    static void SetSavedCurrentChapter(int32_t v);
    static int32_t SavedXp();
    static void SetSavedXp(int32_t v);
    static int32_t SavedPoints();
    static void SetSavedPoints(int32_t v);
    static float SavedMusicVolume();  // default 1
    static void SetSavedMusicVolume(float v);
    static float SavedSfxVolume();  // default 1
    static void SetSavedSfxVolume(float v);
    static int32_t SavedCoin();
    static void SetSavedCoin(int32_t v);
    static int32_t SavedWatchAdCoin();
    static void SetSavedWatchAdCoin(int32_t v);
    static int32_t SavedWatchAdXp();
    static void SetSavedWatchAdXp(int32_t v);
    static int32_t SavedWatchAdPoint();
    static void SetSavedWatchAdPoint(int32_t v);
    static int32_t SavedWatchAdAvatar();
    static void SetSavedWatchAdAvatar(int32_t v);
    static int32_t SavedWatchAdBlade();
    static void SetSavedWatchAdBlade(int32_t v);

    // --- Stars: per chapter, per level, the goal ids earned.
    static std::vector<ChapterData> LoadStarData();
    // True when the goal was new for that level (and was stored).
    static bool SaveStar(int32_t chapterNo, int32_t levelNo, const std::string& starData);
    static int32_t GetTotalStarCount();

    // --- Highest unlocked level per chapter (1 for a chapter without an entry).
    static int32_t LoadMaxLevelUnlocked(int32_t chapter);
    // Sets the entry, also to a lower level.
    static void SaveMaxLevelUnlocked(int32_t chapter, int32_t level);

    // --- Shop.
    static std::vector<std::string> LoadBoughtItemsId();
    static void SaveNewItemAsBought(const std::string& boughtItemsId);
    static std::vector<SelectableItem> LoadEquippedItems();
    // Appends the item unless an entry with its id exists (that entry stays as it is).
    static void SaveItemAsEquipped(const SelectableItem& selectableItem);
    // Replaces the whole list.
    static void SaveItemsAsEquipped(const std::vector<SelectableItem>& selectableItems);
    // Removes, per id, the first entry with it.
    static void SaveItemsAsUnEquipped(const std::vector<std::string>& itemIds);
    // Adds to the item's rewarded-advertisement count and returns the new count.
    static int32_t SaveWatchAdAmountIncrease(const std::string& itemId, int32_t increaseAmount);
    static int32_t LoadWatchAdAmount(const std::string& itemId);

    // --- Chapters whose information popup was shown.
    static bool IsAlreadyShownInfoPop(int32_t chapterNo);
    // Appends without looking for the chapter first.
    static void SaveAlreadyShownInfoPop(int32_t chapterNo);

  private:
    static constexpr std::string_view Star = "Star";
    static constexpr std::string_view Xp = "Xp";
    static constexpr std::string_view Points = "Points";
    static constexpr std::string_view CurrentPlayingLevel = "CurrentPlayingLevel";
    static constexpr std::string_view CurrentPlayingChapter = "CurrentPlayingChapter";
    static constexpr std::string_view ChapterUnlocked = "ChapterUnlocked";
    static constexpr std::string_view LevelsUnlocked = "LevelsUnlocked";
    static constexpr std::string_view MusicVol = "MusicVol";
    static constexpr std::string_view SfxVol = "SfxVol";
    static constexpr std::string_view BoughtItems = "BoughtItems";
    static constexpr std::string_view EquipItems = "EquipItems";
    static constexpr std::string_view Coin = "Coin";
    static constexpr std::string_view WatchAdCoin = "WatchAdCoin";
    static constexpr std::string_view WatchAdXp = "WatchAdXp";
    static constexpr std::string_view WatchAdPoint = "WatchAdPoint";
    static constexpr std::string_view WatchAdAvatar = "WatchAdAvatar";
    static constexpr std::string_view WatchAdBlade = "WatchAdBlade";
    static constexpr std::string_view WatchAdAmount = "WatchAdAmount";
    static constexpr std::string_view AlreadyShownInfoPop = "AlreadyShownInfoPop";
};

}  // namespace game
