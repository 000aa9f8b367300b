/*
 * Converts an equipped item to a JSON object and back, with its two ordered sets stored as arrays.
 * The member names in ToJson and FromJson must stay the same, or saved items lose those values on
 * reading.
 */
#include "game/save/SelectableItem.h"

#include "game/save/JsonShape.h"

namespace game {

using namespace json_shape;

namespace {

Json SetToJson(const OrderedSet<int32_t>& set) {
    Json a = Json::array();
    for (int32_t v : set) a.push_back(v);
    return a;
}

// A repeated member of a stored set counts once.
bool SetFromJson(const Json& j, OrderedSet<int32_t>& out, Skipped& skipped, const std::string& place) {
    // Read into a temporary list, so `out` is untouched when the array is refused. A stored
    // [2,5,2] becomes the set 2, 5.
    std::vector<int32_t> values;
    if (!ReadList(j, values, Whole(ReadInt), skipped, place)) return false;
    out.Clear();
    for (int32_t v : values) out.Add(v);
    return true;
}

}  // namespace

nlohmann::ordered_json ToJson(const SelectableItem& item) {
    Json j = Json::object();
    j["itemId"] = item.itemId;
    j["chapterNo"] = SetToJson(item.chapterNo);
    j["levelNo"] = SetToJson(item.levelNo);
    j["isEquipped"] = item.isEquipped;
    j["isSelectable"] = item.isSelectable;
    return j;
}

bool FromJson(const nlohmann::ordered_json& j, SelectableItem& out, Skipped& skipped,
              const std::string& place) {
    if (!j.is_object()) return false;
    // Starts from defaults, so a missing member cannot keep a value from an earlier use of `out`.
    out = SelectableItem{};
    // The chain stops at the first refused member with `out` partly filled; use the item only
    // after true.
    return ReadMember(j, "itemId", [&](const Json& m) { return ReadString(m, out.itemId); }) &&
           ReadMember(
               j, "chapterNo",
               [&](const Json& m) { return SetFromJson(m, out.chapterNo, skipped, place + ".chapterNo"); }) &&
           ReadMember(
               j, "levelNo",
               [&](const Json& m) { return SetFromJson(m, out.levelNo, skipped, place + ".levelNo"); }) &&
           ReadMember(j, "isEquipped", [&](const Json& m) { return ReadBool(m, out.isEquipped); }) &&
           ReadMember(j, "isSelectable", [&](const Json& m) { return ReadBool(m, out.isSelectable); });
}

}  // namespace game
