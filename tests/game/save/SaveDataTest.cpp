/*
 * Pins down how the player record is kept in the key-value store: which key and number kind each
 * scalar property uses, and the exact JSON text of the stars, unlocked levels, items, ad counts
 * and shown popups. Tests compare the raw stored text with what the load functions return, so both
 * the format and its interpretation are fixed. The later tests put damaged text in the store and
 * follow it through read, log, rewrite and flush, ending with the copy kept beside the store file.
 * The fixture's new TestWorld gives each test an empty store to begin with.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Store.h"
#include "game/save/SaveData.h"
#include "support/TestWorld.h"

using game::SaveData;
using game::SelectableItem;
using testing_support::TestWorld;

namespace {

engine::Store& Store() {
    return engine::Store::Instance();
}
std::string Text(const char* key) {
    // The fallback cannot be mistaken for stored JSON, so a key that was never written shows up in
    // a failed comparison.
    return Store().GetString(key, "<absent>");
}

struct SaveDataTest : ::testing::Test {
    TestWorld tw;
};

SelectableItem Item(std::string id, std::vector<int32_t> chapters = {}, std::vector<int32_t> levels = {},
                    bool equipped = true, bool selectable = false) {
    SelectableItem item;
    item.itemId = std::move(id);
    // The order of the arguments matters: the sets keep it, and the stored JSON lists the members
    // in it.
    for (int32_t c : chapters) item.chapterNo.Add(c);
    for (int32_t l : levels) item.levelNo.Add(l);
    item.isEquipped = equipped;
    item.isSelectable = selectable;
    return item;
}

}  // namespace

TEST_F(SaveDataTest, EmptyStoreReadsTheDefaults) {
    // The first chapter and, further down, the first level of a chapter count as unlocked without
    // a record, so those two default to 1 where the other integers default to 0.
    EXPECT_EQ(SaveData::SavedChapterUnlocked(), 1);
    for (int32_t v : {SaveData::SavedCurrentLevel(), SaveData::SavedCurrentChapter(), SaveData::SavedXp(),
                      SaveData::SavedPoints(), SaveData::SavedCoin(), SaveData::SavedWatchAdCoin(),
                      SaveData::SavedWatchAdXp(), SaveData::SavedWatchAdPoint(),
                      SaveData::SavedWatchAdAvatar(), SaveData::SavedWatchAdBlade()})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(SaveData::SavedMusicVolume(), 1.0f);
    EXPECT_EQ(SaveData::SavedSfxVolume(), 1.0f);
    EXPECT_TRUE(SaveData::LoadStarData().empty());
    EXPECT_TRUE(SaveData::LoadBoughtItemsId().empty());
    EXPECT_TRUE(SaveData::LoadEquippedItems().empty());
    EXPECT_EQ(SaveData::GetTotalStarCount(), 0);
    EXPECT_EQ(SaveData::LoadMaxLevelUnlocked(3), 1);
    EXPECT_EQ(SaveData::LoadWatchAdAmount("blade_1"), 0);
    EXPECT_FALSE(SaveData::IsAlreadyShownInfoPop(1));
    EXPECT_EQ(Store().Size(), 0u) << "reads must not write";
}

// Each property goes to its own key, in the integer or float kind, unchecked and unflushed.
TEST_F(SaveDataTest, ScalarPropertiesUseTheirKeysAndKinds) {
    // Setter and getter are tested against the raw key as well as against each other; a pair that
    // agreed on a wrong key would otherwise pass.
    struct Case {
        const char* key;
        std::function<void(int32_t)> set;
        std::function<int32_t()> get;
    };
    const std::vector<Case> cases = {
        {"ChapterUnlocked", SaveData::SetSavedChapterUnlocked, SaveData::SavedChapterUnlocked},
        {"CurrentPlayingLevel", SaveData::SetSavedCurrentLevel, SaveData::SavedCurrentLevel},
        {"CurrentPlayingChapter", SaveData::SetSavedCurrentChapter, SaveData::SavedCurrentChapter},
        {"Xp", SaveData::SetSavedXp, SaveData::SavedXp},
        {"Points", SaveData::SetSavedPoints, SaveData::SavedPoints},
        {"Coin", SaveData::SetSavedCoin, SaveData::SavedCoin},
        {"WatchAdCoin", SaveData::SetSavedWatchAdCoin, SaveData::SavedWatchAdCoin},
        {"WatchAdXp", SaveData::SetSavedWatchAdXp, SaveData::SavedWatchAdXp},
        {"WatchAdPoint", SaveData::SetSavedWatchAdPoint, SaveData::SavedWatchAdPoint},
        {"WatchAdAvatar", SaveData::SetSavedWatchAdAvatar, SaveData::SavedWatchAdAvatar},
        {"WatchAdBlade", SaveData::SetSavedWatchAdBlade, SaveData::SavedWatchAdBlade},
    };
    const int writesBefore = Store().WriteCount();
    // Each property gets a value of its own, from -7 down to -17, so a value left by the one
    // before cannot pass for it. Negative numbers also show that the setters do not clamp.
    int32_t v = -7;
    for (const auto& c : cases) {
        c.set(v);
        EXPECT_EQ(Store().GetInt(c.key, 12345), v) << c.key;
        EXPECT_EQ(c.get(), v) << c.key;
        --v;
    }
    SaveData::SetSavedMusicVolume(0.25f);
    SaveData::SetSavedSfxVolume(1.5f);
    EXPECT_EQ(Store().GetFloat("MusicVol", -1), 0.25f);
    EXPECT_EQ(Store().GetFloat("SfxVol", -1), 1.5f);
    // 11 integers and 2 volumes make 13 keys; a larger size would mean that a setter wrote
    // somewhere else too.
    EXPECT_EQ(Store().Size(), cases.size() + 2);
    EXPECT_EQ(Store().WriteCount(), writesBefore) << "the record never flushes the store";

    // Unflushed writes do not survive a new run.
    tw.Restart();
    EXPECT_EQ(SaveData::SavedXp(), 0);
}

TEST_F(SaveDataTest, StarsAreStoredPerChapterAndLevelInTheOrderEarned) {
    EXPECT_TRUE(SaveData::SaveStar(1, 2, "star_combo"));
    const std::string first =
        R"([{"chapterNumber":1,"levelData":[{"levelNumber":2,"starData":["star_combo"]}]}])";
    EXPECT_EQ(Text("Star"), first);

    // The return value tells whether the star was new. A repeated star gives false and leaves the
    // text as it was.
    EXPECT_FALSE(SaveData::SaveStar(1, 2, "star_combo"));
    EXPECT_EQ(Text("Star"), first);

    // Level 3 is stored before level 2 gets its second star, so the expected text shows that the
    // star joins the existing level entry instead of opening a new one at the end.
    EXPECT_TRUE(SaveData::SaveStar(1, 3, "star_xp"));
    EXPECT_TRUE(SaveData::SaveStar(1, 2, "star_xp"));
    EXPECT_TRUE(SaveData::SaveStar(2, 1, "star_score"));
    EXPECT_EQ(Text("Star"),
              R"([{"chapterNumber":1,"levelData":[{"levelNumber":2,"starData":["star_combo","star_xp"]},)"
              R"({"levelNumber":3,"starData":["star_xp"]}]},)"
              R"({"chapterNumber":2,"levelData":[{"levelNumber":1,"starData":["star_score"]}]}])");
    EXPECT_EQ(SaveData::GetTotalStarCount(), 4);

    auto chapters = SaveData::LoadStarData();
    ASSERT_EQ(chapters.size(), 2u);
    EXPECT_EQ(chapters[0].levelData[1].levelNumber, 3);
    // The loaded list is a copy: changing it changes nothing stored.
    chapters.clear();
    EXPECT_EQ(SaveData::GetTotalStarCount(), 4);
}

TEST_F(SaveDataTest, UnlockedLevelsKeepTheirStoredOrder) {
    // Chapter 2 is put in first so that sorted keys would be noticed: chapter 1 must come after it
    // in the written text.
    Store().SetString("LevelsUnlocked", R"({"2":1})");
    SaveData::SaveMaxLevelUnlocked(1, 5);
    SaveData::SaveMaxLevelUnlocked(1, 3);  // a lower level overwrites a higher one
    EXPECT_EQ(Text("LevelsUnlocked"), R"({"2":1,"1":3})");
    EXPECT_EQ(SaveData::LoadMaxLevelUnlocked(1), 3);
    EXPECT_EQ(SaveData::LoadMaxLevelUnlocked(2), 1);
    EXPECT_EQ(SaveData::LoadMaxLevelUnlocked(4), 1);

    // Keys differ by letter case.
    Store().SetInt("levelsUnlocked", 9);
    EXPECT_EQ(SaveData::LoadMaxLevelUnlocked(1), 3);
}

TEST_F(SaveDataTest, BoughtItemsAreAppendedOnce) {
    SaveData::SaveNewItemAsBought("blade_2");
    SaveData::SaveNewItemAsBought("avatar_1");
    EXPECT_EQ(Text("BoughtItems"), R"(["blade_2","avatar_1"])");

    // A duplicate writes nothing at all, not even a rewrite of the same list.
    Store().SetString("BoughtItems", R"([ "blade_2" ])");
    // The spaces in the stored text would disappear in a rewrite, so their survival shows that
    // none took place.
    SaveData::SaveNewItemAsBought("blade_2");
    EXPECT_EQ(Text("BoughtItems"), R"([ "blade_2" ])");
    EXPECT_EQ(SaveData::LoadBoughtItemsId(), std::vector<std::string>{"blade_2"});
}

TEST_F(SaveDataTest, EquippedItemsKeepTheStoredEntryAndFieldOrder) {
    SaveData::SaveItemAsEquipped(Item("blade_1"));
    EXPECT_EQ(Text("EquipItems"),
              R"([{"itemId":"blade_1","chapterNo":[],"levelNo":[],"isEquipped":true,"isSelectable":false}])");

    // An id already present keeps the stored entry, not the new record's fields.
    SaveData::SaveItemAsEquipped(Item("blade_1", {1}, {2}, false, true));
    SaveData::SaveItemAsEquipped(Item("bg_1", {3, 1, 2}, {12, 4}, true, true));
    auto items = SaveData::LoadEquippedItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0].chapterNo.Empty());
    EXPECT_TRUE(items[0].isEquipped);
    EXPECT_FALSE(items[0].isSelectable);
    // Sets come back in the order they went in.
    EXPECT_EQ(std::vector<int32_t>(items[1].chapterNo.begin(), items[1].chapterNo.end()),
              (std::vector<int32_t>{3, 1, 2}));
    EXPECT_EQ(
        Text("EquipItems"),
        R"([{"itemId":"blade_1","chapterNo":[],"levelNo":[],"isEquipped":true,"isSelectable":false},)"
        R"({"itemId":"bg_1","chapterNo":[3,1,2],"levelNo":[12,4],"isEquipped":true,"isSelectable":true}])");
}

TEST_F(SaveDataTest, UnequippingRemovesTheFirstEntryPerId) {
    // Both bg_1 entries are kept when given in one list, unlike the single-item call, which leaves
    // a present id alone. The removal then takes only the first of them, the one with chapter 1,
    // and ignores the unknown id.
    SaveData::SaveItemsAsEquipped({Item("bg_1", {1}), Item("blade_1"), Item("bg_1", {2})});
    SaveData::SaveItemsAsUnEquipped({"bg_1", "missing"});
    auto items = SaveData::LoadEquippedItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].itemId, "blade_1");
    EXPECT_EQ(items[1].itemId, "bg_1");
    EXPECT_TRUE(items[1].chapterNo.Contains(2));

    // The list is written back also when nothing was removed.
    Store().SetString("EquipItems", "[ ]");
    // The space in the stored list is gone afterwards, which makes the rewrite visible.
    SaveData::SaveItemsAsUnEquipped({"missing"});
    EXPECT_EQ(Text("EquipItems"), "[]");

    SaveData::SaveItemsAsEquipped({});
    EXPECT_EQ(Text("EquipItems"), "[]");
}

TEST_F(SaveDataTest, WatchAdCountsAddUpAndKeepZeroEntries) {
    Store().SetString("WatchAdAmount", R"({"z":4})");
    // Each call returns the new total: 1, 2, then 0 after adding -2. The entry stays at 0 instead
    // of being removed, and "z" keeps its place before it.
    EXPECT_EQ(SaveData::SaveWatchAdAmountIncrease("blade_3", 1), 1);
    EXPECT_EQ(SaveData::SaveWatchAdAmountIncrease("blade_3", 1), 2);
    EXPECT_EQ(SaveData::SaveWatchAdAmountIncrease("blade_3", -2), 0);
    EXPECT_EQ(Text("WatchAdAmount"), R"({"z":4,"blade_3":0})");
    EXPECT_EQ(SaveData::LoadWatchAdAmount("z"), 4);
    EXPECT_EQ(SaveData::LoadWatchAdAmount("Z"), 0);
}

TEST_F(SaveDataTest, ShownInfoPopupsAreAppendedWithoutCheck) {
    // Unlike a bought item, a repeated popup number is stored again; the lookup still answers
    // simply by presence.
    SaveData::SaveAlreadyShownInfoPop(2);
    SaveData::SaveAlreadyShownInfoPop(2);
    EXPECT_EQ(Text("AlreadyShownInfoPop"), "[2,2]");
    EXPECT_TRUE(SaveData::IsAlreadyShownInfoPop(2));
    EXPECT_FALSE(SaveData::IsAlreadyShownInfoPop(1));
}

TEST_F(SaveDataTest, NullTextsReadAsEmptyAndAreStartedAfresh) {
    for (const char* key :
         {"Star", "LevelsUnlocked", "BoughtItems", "EquipItems", "WatchAdAmount", "AlreadyShownInfoPop"})
        Store().SetString(key, "null");
    // The text null is valid JSON and counts as an empty record, not as damage, so the reads give
    // their defaults without an error.
    EXPECT_FALSE(SaveData::IsAlreadyShownInfoPop(1));
    EXPECT_EQ(SaveData::LoadWatchAdAmount("a"), 0);
    EXPECT_TRUE(SaveData::LoadStarData().empty());
    EXPECT_EQ(SaveData::LoadMaxLevelUnlocked(1), 1);
    EXPECT_EQ(tw.ErrorCount(), 0);

    SaveData::SaveAlreadyShownInfoPop(3);
    EXPECT_EQ(SaveData::SaveWatchAdAmountIncrease("a", 2), 2);
    EXPECT_EQ(Text("AlreadyShownInfoPop"), "[3]");
    EXPECT_EQ(Text("WatchAdAmount"), R"({"a":2})");
}

// The files kept beside the store for `key`, by their content.
std::vector<std::string> KeptBeside(const TestWorld& tw, const std::string& key) {
    std::vector<std::string> kept;
    // Files are matched by a name prefix that includes the key and then read whole, so a caller
    // can compare the full content without knowing how the rest of the name is formed.
    for (auto& entry : std::filesystem::directory_iterator(tw.DataDir()))
        if (entry.path().filename().string().starts_with("prefs.json." + key + ".damaged-")) {
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            kept.push_back(text.str());
        }
    return kept;
}

// A text that is not of its shape at all is reported by key and reads as empty; it stays in the
// store until the key is next written, and then it is kept beside the store.
TEST_F(SaveDataTest, DamagedTextsReadAsEmptyAndAreKeptBesideWhenRewritten) {
    // readsEmpty is used again after the write, so it has to probe something that write adds: for
    // LevelsUnlocked, chapter 1 reads 1 while the text is damaged and 2 once it is written.
    struct Case {
        const char* key;
        std::string text;
        std::function<bool()> readsEmpty;
        std::function<void()> write;
    };
    // The texts fail in different ways: cut off in mid-object, nested 100000 arrays deep, an array
    // where an object is needed or the reverse, and plain text that is not JSON. The deep one is
    // balanced, so it also checks that reading survives extreme nesting.
    const std::vector<Case> cases = {
        {"Star", "[{\"chapterNumber\":1,", [] { return SaveData::LoadStarData().empty(); },
         [] { SaveData::SaveStar(1, 1, "star_xp"); }},
        {"Star", std::string(100000, '[') + std::string(100000, ']'),
         [] { return SaveData::GetTotalStarCount() == 0; }, [] { SaveData::SaveStar(1, 1, "star_xp"); }},
        {"LevelsUnlocked", "[1,2]", [] { return SaveData::LoadMaxLevelUnlocked(1) == 1; },
         [] { SaveData::SaveMaxLevelUnlocked(1, 2); }},
        {"BoughtItems", "blade_1", [] { return SaveData::LoadBoughtItemsId().empty(); },
         [] { SaveData::SaveNewItemAsBought("x"); }},
        {"EquipItems", R"({"itemId":"a"})", [] { return SaveData::LoadEquippedItems().empty(); },
         [] { SaveData::SaveItemAsEquipped(Item("x")); }},
        {"WatchAdAmount", R"(["a"])", [] { return SaveData::LoadWatchAdAmount("a") == 0; },
         [] { SaveData::SaveWatchAdAmountIncrease("a", 1); }},
    };
    for (const auto& c : cases) {
        // The text is cut to 40 characters for the trace because one case is 200000 characters
        // long.
        SCOPED_TRACE(std::string(c.key) + " = " + c.text.substr(0, 40));
        Store().SetString(c.key, c.text);
        Store().Save();
        tw.ClearLogs();
        EXPECT_TRUE(c.readsEmpty());
        EXPECT_TRUE(c.readsEmpty());
        EXPECT_EQ(tw.CountLogged(std::string("\"") + c.key + "\"", engine::LogLevel::Error), 1) << "logged once";
        EXPECT_EQ(Text(c.key), c.text);
        c.write();
        EXPECT_NE(Text(c.key), c.text);
        tw.ClearLogs();
        EXPECT_FALSE(c.readsEmpty());
        EXPECT_EQ(tw.ErrorCount(), 0);
        Store().Save();
        auto kept = KeptBeside(tw, c.key);
        // Star occurs in two cases, so a file from the earlier one can be there as well; the text
        // is searched for among all of them.
        EXPECT_NE(std::find(kept.begin(), kept.end(), c.text), kept.end());
    }
}

// One damaged entry costs only itself: its good neighbours are read and written back, a warning
// names the key and the entry, and the text as it was is kept beside the store once replaced.
TEST_F(SaveDataTest, ADamagedEntryIsSkippedAndItsNeighboursAreKept) {
    struct Case {
        const char* key;
        const char* text;
        const char* entry;  // what the warning quotes
        std::function<bool()> readsTheGoodEntries;
        std::function<void()> write;
        const char* rewritten;  // a good entry that the rewritten text still holds
    };
    // Warnings give the position in the stored text, not in the loaded list. In the second Star
    // case the bad star is quoted under levelData[1], while that level is at index 0 after
    // loading, because the entry before it was skipped. The popup number 99999999999, too large
    // for 32 bits, is skipped like an entry of the wrong type.
    const std::vector<Case> cases = {
        {"Star",
         R"([{"chapterNumber":"one","levelData":[]},)"
         R"({"chapterNumber":2,"levelData":[{"levelNumber":1,"starData":["star_xp"]}]}])",
         R"([0] {"chapterNumber":"one")",
         [] { return SaveData::GetTotalStarCount() == 1 && SaveData::LoadStarData()[0].chapterNumber == 2; },
         [] { SaveData::SaveStar(1, 1, "star_combo"); }, R"({"levelNumber":1,"starData":["star_xp"]})"},
        {"Star",
         R"([{"chapterNumber":2,"levelData":[{"levelNumber":"x"},{"levelNumber":3,"starData":["star_xp",5]}]}])",
         "[0].levelData[1].starData[1] 5",
         [] {
             auto stars = SaveData::LoadStarData();
             return SaveData::GetTotalStarCount() == 1 && stars[0].levelData.size() == 1 &&
                    stars[0].levelData[0].levelNumber == 3;
         },
         [] { SaveData::SaveStar(2, 3, "star_combo"); }, R"("starData":["star_xp","star_combo"])"},
        {"LevelsUnlocked", R"({"first":2,"2":4})", R"("first": 2)",
         [] { return SaveData::LoadMaxLevelUnlocked(2) == 4; }, [] { SaveData::SaveMaxLevelUnlocked(1, 2); },
         R"({"2":4,"1":2})"},
        {"BoughtItems", R"(["a",1,"b"])", "[1] 1",
         [] { return SaveData::LoadBoughtItemsId() == std::vector<std::string>{"a", "b"}; },
         [] { SaveData::SaveNewItemAsBought("x"); }, R"(["a","b","x"])"},
        {"EquipItems", R"([{"itemId":"a","chapterNo":{}},{"itemId":"b","levelNo":[4,"five"]}])",
         R"([0] {"itemId":"a")",
         [] {
             // Entry "a" is lost because its chapterNo is an object, whereas "b" loses only the
             // member "five". The missing chapterNo of "b" is written back as an empty array.
             auto items = SaveData::LoadEquippedItems();
             return items.size() == 1 && items[0].itemId == "b" && items[0].levelNo.Count() == 1;
         },
         [] { SaveData::SaveItemAsEquipped(Item("x")); }, R"({"itemId":"b","chapterNo":[],"levelNo":[4])"},
        {"WatchAdAmount", R"({"a":"three","b":2})", R"("a": "three")",
         [] { return SaveData::LoadWatchAdAmount("b") == 2; }, [] { SaveData::SaveWatchAdAmountIncrease("c", 1); },
         R"({"b":2,"c":1})"},
        {"AlreadyShownInfoPop", "[1,99999999999,3]", "[1] 99999999999",
         [] { return SaveData::IsAlreadyShownInfoPop(1) && SaveData::IsAlreadyShownInfoPop(3); },
         [] { SaveData::SaveAlreadyShownInfoPop(4); }, "[1,3,4]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.text);
        Store().SetString(c.key, c.text);
        Store().Save();
        tw.ClearLogs();
        const std::string named = std::string("\"") + c.key + "\"";
        EXPECT_TRUE(c.readsTheGoodEntries());
        // The count is checked to be at least 1 because a text can hold two damaged entries, as
        // the second Star case does. It is taken after the first read and must not grow with the
        // second.
        const int warnings = tw.CountLogged(named, engine::LogLevel::Warning);
        EXPECT_TRUE(c.readsTheGoodEntries());
        EXPECT_EQ(tw.ErrorCount(), 0);
        EXPECT_GE(warnings, 1);
        EXPECT_EQ(tw.CountLogged(named, engine::LogLevel::Warning), warnings) << "logged once";
        EXPECT_TRUE(tw.LoggedContaining(c.entry, engine::LogLevel::Warning));
        EXPECT_EQ(Text(c.key), c.text);
        // Reading alone must not create the kept copy; the damaged text is still in the store at
        // this point.
        auto before = KeptBeside(tw, c.key);
        EXPECT_EQ(std::find(before.begin(), before.end(), c.text), before.end()) << "kept once replaced";
        c.write();
        EXPECT_NE(Text(c.key).find(c.rewritten), std::string::npos) << Text(c.key);
        Store().Save();
        auto kept = KeptBeside(tw, c.key);
        EXPECT_NE(std::find(kept.begin(), kept.end(), c.text), kept.end());
    }
}

TEST_F(SaveDataTest, RecordsWrittenByHandReadWithDefaultsForMissingMembers) {
    // The left-out isEquipped and chapterNo read as false and empty, and the repeated 5 is held
    // once, so levelNo has two members. None of this counts as an error.
    Store().SetString("EquipItems", R"([{"itemId":"bg","levelNo":[5,5,6],"isSelectable":true}])");
    auto items = SaveData::LoadEquippedItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].itemId, "bg");
    EXPECT_TRUE(items[0].chapterNo.Empty());
    EXPECT_EQ(items[0].levelNo.Count(), 2u) << "a set holds each member once";
    EXPECT_FALSE(items[0].isEquipped);
    EXPECT_TRUE(items[0].isSelectable);
    EXPECT_EQ(tw.ErrorCount(), 0);
}
