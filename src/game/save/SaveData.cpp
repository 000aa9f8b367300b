/*
 * Maps the player's record onto store entries: scalars go straight through typed getters and
 * setters, lists and maps travel as JSON text. A structured read goes through LoadStored, which
 * salvages what it can from a damaged text. A change loads the whole value, edits the local copy
 * and hands it to Store. The store is the only state the methods share, so the load and the
 * write-back of one change must not be interleaved with another change of the same key, or the
 * later write drops the earlier one.
 */
#include "game/save/SaveData.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "engine/core/JsonScan.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Store.h"
#include "game/save/JsonShape.h"

namespace game {

using namespace json_shape;
using engine::WrappingAdd;

namespace {

engine::Store& S() {
    return engine::Store::Instance();
}

// Deeper than any record of the player's; a deeper text is refused before it is parsed.
constexpr int MaxRecordDepth = 16;

// Reads the text of `key` into `out` with `read`. An empty text (or an absent key) and the
// literal null give the empty value. Damage costs as little as it can: an entry that is not of
// its shape is skipped (a warning names it), a text that is not JSON of the shape at all reads as
// the empty value (an error). Either way the text as it stands is kept beside the store before
// the game first replaces it, and the damage is logged once.
template <class T, class Read>
void LoadStored(std::string_view key, const char* shape, T& out, Read read) {
    // Cleared first, so an absent key, an empty text or a stored null leaves nothing of the
    // caller's earlier contents.
    out = T{};
    std::string text = S().GetString(key, "");
    if (text.empty()) return;
    Skipped skipped;
    // True means the whole text is unusable, not that it is intact. It starts true so that a
    // refused scan or a failed parse ends in the error branch without further checks.
    bool whole = true;
    engine::JsonScan scan = engine::ScanJsonValue(text, 0, MaxRecordDepth);
    if (scan.ok) {
        // The last argument turns exceptions off: a syntax error gives a discarded value, which
        // the next line tests.
        Json j = Json::parse(text, nullptr, false);
        if (!j.is_discarded()) {
            if (j.is_null()) return;
            // A reader returns false only when the outer shape is wrong; bad entries go into
            // `skipped` and it still returns true. For the chapter map, {"3":7,"x":2} gives 3 to 7
            // and a warning about "x", while the text [3] gives an empty map and an error.
            whole = !read(j, out, skipped);
            if (!whole && skipped.Empty()) return;
        }
    }
    // A reader may have filled part of `out` before it gave up; this discards that part.
    if (whole) out = T{};
    if (!S().KeepBeforeRewrite(key)) return;  // this very text was logged already
    const std::string name = "Saved value \"" + std::string(key) + "\"";
    if (whole) {
        engine::Log::Error(name + " is not " + shape +
                           "; reading it as empty (it is kept beside the store before it is rewritten)");
        return;
    }
    for (const std::string& entry : skipped.Entries())
        engine::Log::Warning(name + ": the damaged entry " + entry +
                             " is skipped (the whole text is kept beside the store before it is rewritten)");
}

// Replaces the whole text of the key. Entries that LoadStored skipped are not in the caller's
// copy, so they leave the stored text with this write.
void Store(std::string_view key, const Json& j) {
    S().SetString(key, j.dump());
}

// This reader and the next three bind an element reader and an empty starting place, which gives
// the three-argument form that LoadStored calls.
bool ReadChapterList(const Json& j, std::vector<ChapterData>& out, Skipped& skipped) {
    return ReadList(j, out, Record, skipped, "");
}
bool ReadItemList(const Json& j, std::vector<SelectableItem>& out, Skipped& skipped) {
    return ReadList(j, out, Record, skipped, "");
}
bool ReadStringList(const Json& j, std::vector<std::string>& out, Skipped& skipped) {
    // Only a real JSON string gets as far as ReadString; a null or a number makes the element
    // reader return false.
    auto read = [](const Json& e, std::string& s) { return e.is_string() && ReadString(e, s); };
    return ReadList(j, out, Whole(read), skipped, "");
}
bool ReadIntList(const Json& j, std::vector<int32_t>& out, Skipped& skipped) {
    return ReadList(j, out, Whole(ReadInt), skipped, "");
}

// Maps keep their members in the order they were first added; a member name repeated in a
// stored text keeps its first place and its last value.
template <class K>
using OrderedMap = std::vector<std::pair<K, int32_t>>;

// A linear search. The pointer leads into the vector, so it is valid only until an entry is added;
// take the value out before a Put that may append.
template <class K>
int32_t* Find(OrderedMap<K>& map, const K& key) {
    auto it = std::find_if(map.begin(), map.end(), [&](const auto& e) { return e.first == key; });
    return it == map.end() ? nullptr : &it->second;
}
template <class K>
void Put(OrderedMap<K>& map, const K& key, int32_t value) {
    if (int32_t* v = Find(map, key))
        *v = value;
    else
        map.emplace_back(key, value);
}

// Accepts a name only if all of it is a decimal int32: "12" and "-4" pass, while "", "+5", " 5",
// "12a" and "2147483648" are refused. The test of `p` against `end` is what rejects trailing
// characters.
bool ParseDecimal(const std::string& s, int32_t& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && !s.empty();
}

// A member whose name `parseKey` refuses or whose value is not a count is skipped and noted, as
// a list entry is.
template <class K, class ParseKey>
bool ReadMap(const Json& j, OrderedMap<K>& out, Skipped& skipped, ParseKey parseKey) {
    if (!j.is_object()) return false;
    for (const auto& [name, value] : j.items()) {
        K key{};
        int32_t v = 0;
        // Different names can give the same key: {"3":5,"03":8} parses to 3 twice, and Put leaves
        // one entry with the value 8.
        if (parseKey(name, key) && ReadInt(value, v))
            Put(out, key, v);
        else
            skipped.Note(Json(name).dump() + ":", value);
    }
    // Still true when members were skipped; LoadStored learns of them from `skipped`.
    return true;
}
bool ReadIntMap(const Json& j, OrderedMap<int32_t>& out, Skipped& skipped) {
    return ReadMap(j, out, skipped, ParseDecimal);
}
bool ReadTextMap(const Json& j, OrderedMap<std::string>& out, Skipped& skipped) {
    return ReadMap(j, out, skipped, [](const std::string& name, std::string& key) {
        key = name;
        return true;
    });
}

// Keys are written in their plain decimal form, so a member read as "03" goes back as "3".
Json ToJson(const OrderedMap<int32_t>& map) {
    Json j = Json::object();
    for (const auto& [k, v] : map) j[std::to_string(k)] = v;
    return j;
}
Json ToJson(const OrderedMap<std::string>& map) {
    Json j = Json::object();
    for (const auto& [k, v] : map) j[k] = v;
    return j;
}
Json ToJson(const std::vector<ChapterData>& list) {
    Json a = Json::array();
    // The qualified name selects the overload for one element declared in game, not the list and
    // map overloads of this unnamed namespace.
    for (const auto& c : list) a.push_back(game::ToJson(c));
    return a;
}
Json ToJson(const std::vector<SelectableItem>& list) {
    Json a = Json::array();
    for (const auto& i : list) a.push_back(game::ToJson(i));
    return a;
}

}  // namespace

// --- Scalars

int32_t SaveData::SavedChapterUnlocked() {
    // The 1 stands in for an absent key only.
    return S().GetInt(ChapterUnlocked, 1);
}
void SaveData::SetSavedChapterUnlocked(int32_t v) {
    S().SetInt(ChapterUnlocked, v);
}
int32_t SaveData::SavedCurrentLevel() {
    return S().GetInt(CurrentPlayingLevel, 0);
}
void SaveData::SetSavedCurrentLevel(int32_t v) {
    S().SetInt(CurrentPlayingLevel, v);
}
int32_t SaveData::SavedCurrentChapter() {
    return S().GetInt(CurrentPlayingChapter, 0);
}
void SaveData::SetSavedCurrentChapter(int32_t v) {
    S().SetInt(CurrentPlayingChapter, v);
}
int32_t SaveData::SavedXp() {
    return S().GetInt(Xp, 0);
}
void SaveData::SetSavedXp(int32_t v) {
    S().SetInt(Xp, v);
}
int32_t SaveData::SavedPoints() {
    return S().GetInt(Points, 0);
}
void SaveData::SetSavedPoints(int32_t v) {
    S().SetInt(Points, v);
}
float SaveData::SavedMusicVolume() {
    return S().GetFloat(MusicVol, 1.0f);
}
void SaveData::SetSavedMusicVolume(float v) {
    S().SetFloat(MusicVol, v);
}
float SaveData::SavedSfxVolume() {
    return S().GetFloat(SfxVol, 1.0f);
}
void SaveData::SetSavedSfxVolume(float v) {
    S().SetFloat(SfxVol, v);
}
int32_t SaveData::SavedCoin() {
    return S().GetInt(Coin, 0);
}
// Kept under "Coin", apart from MoneyManager's "Money". No event is raised here, so MoneyText
// shows the new amount at its next UpdateText.
void SaveData::SetSavedCoin(int32_t v) {
    S().SetInt(Coin, v);
}
int32_t SaveData::SavedWatchAdCoin() {
    return S().GetInt(WatchAdCoin, 0);
}
void SaveData::SetSavedWatchAdCoin(int32_t v) {
    S().SetInt(WatchAdCoin, v);
}
int32_t SaveData::SavedWatchAdXp() {
    return S().GetInt(WatchAdXp, 0);
}
void SaveData::SetSavedWatchAdXp(int32_t v) {
    S().SetInt(WatchAdXp, v);
}
int32_t SaveData::SavedWatchAdPoint() {
    return S().GetInt(WatchAdPoint, 0);
}
void SaveData::SetSavedWatchAdPoint(int32_t v) {
    S().SetInt(WatchAdPoint, v);
}
int32_t SaveData::SavedWatchAdAvatar() {
    return S().GetInt(WatchAdAvatar, 0);
}
void SaveData::SetSavedWatchAdAvatar(int32_t v) {
    S().SetInt(WatchAdAvatar, v);
}
int32_t SaveData::SavedWatchAdBlade() {
    return S().GetInt(WatchAdBlade, 0);
}
void SaveData::SetSavedWatchAdBlade(int32_t v) {
    S().SetInt(WatchAdBlade, v);
}

// --- Stars

std::vector<ChapterData> SaveData::LoadStarData() {
    std::vector<ChapterData> list;
    LoadStored(Star, "a list of chapters", list, ReadChapterList);
    return list;
}

// Finds the chapter and then the level, creating either in the local copy when it is absent, and
// adds the goal id to that level. For chapter 2, level 5 in an empty record, both entries are
// created and the id becomes the level's first.
bool SaveData::SaveStar(int32_t chapterNo, int32_t levelNo, const std::string& starData) {
    auto list = LoadStarData();
    auto chapter = std::find_if(list.begin(), list.end(),
                                [&](const ChapterData& c) { return c.chapterNumber == chapterNo; });
    if (chapter == list.end()) {
        list.push_back(ChapterData{chapterNo, {}});
        // push_back may move the elements and invalidate the old iterator, so it is taken again
        // from the end; the level below is handled the same way.
        chapter = std::prev(list.end());
    }
    auto& levels = chapter->levelData;
    auto level = std::find_if(levels.begin(), levels.end(),
                              [&](const LevelData& l) { return l.levelNumber == levelNo; });
    if (level == levels.end()) {
        levels.push_back(LevelData{levelNo, {}});
        level = std::prev(levels.end());
    }
    auto& stars = level->starData;
    // Leaves before Store, so earning a goal again does not touch the stored text.
    if (std::find(stars.begin(), stars.end(), starData) != stars.end()) return false;
    stars.push_back(starData);
    Store(Star, ToJson(list));
    return true;
}

// The total is counted from the goal ids at each call, not stored: levels with 3 and 2 ids give 5.
// Each call parses the whole star record, so keep the result rather than asking repeatedly.
int32_t SaveData::GetTotalStarCount() {
    int32_t total = 0;
    for (const auto& chapter : LoadStarData())
        for (const auto& level : chapter.levelData)
            total = WrappingAdd(total, static_cast<int32_t>(level.starData.size()));
    return total;
}

// --- Unlocked levels

int32_t SaveData::LoadMaxLevelUnlocked(int32_t chapter) {
    OrderedMap<int32_t> map;
    LoadStored(LevelsUnlocked, "a map of chapters to levels", map, ReadIntMap);
    const int32_t* level = Find(map, chapter);
    return level ? *level : 1;
}

// Other chapters keep their values and places: with {"1":4,"2":1}, saving level 6 for chapter 1
// writes {"1":6,"2":1}. A caller that must not lower the level has to compare first.
void SaveData::SaveMaxLevelUnlocked(int32_t chapter, int32_t level) {
    OrderedMap<int32_t> map;
    LoadStored(LevelsUnlocked, "a map of chapters to levels", map, ReadIntMap);
    Put(map, chapter, level);
    Store(LevelsUnlocked, ToJson(map));
}

// --- Shop

std::vector<std::string> SaveData::LoadBoughtItemsId() {
    std::vector<std::string> list;
    LoadStored(BoughtItems, "a list of item ids", list, ReadStringList);
    return list;
}

void SaveData::SaveNewItemAsBought(const std::string& boughtItemsId) {
    auto list = LoadBoughtItemsId();
    // An id already in the list ends the call without a write.
    if (std::find(list.begin(), list.end(), boughtItemsId) != list.end()) return;
    list.push_back(boughtItemsId);
    Store(BoughtItems, Json(list));
}

std::vector<SelectableItem> SaveData::LoadEquippedItems() {
    std::vector<SelectableItem> list;
    LoadStored(EquipItems, "a list of equipped items", list, ReadItemList);
    return list;
}

void SaveData::SaveItemAsEquipped(const SelectableItem& selectableItem) {
    auto list = LoadEquippedItems();
    bool present = std::any_of(list.begin(), list.end(),
                               [&](const SelectableItem& i) { return i.itemId == selectableItem.itemId; });
    if (!present) list.push_back(selectableItem);
    // Written back even when the id was already present and the list did not change.
    Store(EquipItems, ToJson(list));
}

// Reads nothing first, so equipped items absent from the argument are gone afterwards. An empty
// argument stores an empty array, which reads back as an empty list.
void SaveData::SaveItemsAsEquipped(const std::vector<SelectableItem>& selectableItems) {
    Store(EquipItems, ToJson(selectableItems));
}

void SaveData::SaveItemsAsUnEquipped(const std::vector<std::string>& itemIds) {
    auto list = LoadEquippedItems();
    // Each id is searched for afresh because erase invalidates iterators. If two entries share an
    // id, naming it once removes the first and naming it twice removes both; an unknown id is
    // ignored.
    for (const auto& id : itemIds) {
        auto it =
            std::find_if(list.begin(), list.end(), [&](const SelectableItem& i) { return i.itemId == id; });
        if (it != list.end()) list.erase(it);
    }
    Store(EquipItems, ToJson(list));
}

int32_t SaveData::SaveWatchAdAmountIncrease(const std::string& itemId, int32_t increaseAmount) {
    OrderedMap<std::string> map;
    LoadStored(WatchAdAmount, "a map of item ids to counts", map, ReadTextMap);
    int32_t* count = Find(map, itemId);
    // Computed before Put, while `count` still points at the old number. A count of 2 raised by 1
    // gives 3, and an item without an entry starts at the increase itself. WrappingAdd keeps a sum
    // past the int32 range defined.
    int32_t value = count ? WrappingAdd(*count, increaseAmount) : increaseAmount;
    Put(map, itemId, value);
    Store(WatchAdAmount, ToJson(map));
    return value;
}

int32_t SaveData::LoadWatchAdAmount(const std::string& itemId) {
    OrderedMap<std::string> map;
    LoadStored(WatchAdAmount, "a map of item ids to counts", map, ReadTextMap);
    const int32_t* count = Find(map, itemId);
    return count ? *count : 0;
}

// --- Information popups

bool SaveData::IsAlreadyShownInfoPop(int32_t chapterNo) {
    std::vector<int32_t> list;
    LoadStored(AlreadyShownInfoPop, "a list of chapters", list, ReadIntList);
    return std::find(list.begin(), list.end(), chapterNo) != list.end();
}

void SaveData::SaveAlreadyShownInfoPop(int32_t chapterNo) {
    std::vector<int32_t> list;
    LoadStored(AlreadyShownInfoPop, "a list of chapters", list, ReadIntList);
    // A repeated chapter makes the list longer but does not change the answer of
    // IsAlreadyShownInfoPop.
    list.push_back(chapterNo);
    Store(AlreadyShownInfoPop, Json(list));
}

}  // namespace game
