/*
 * Converts a level to and from JSON; its goal ids are plain texts, so Whole adapts ReadString to
 * ReadList.
 */
#include "game/save/LevelData.h"

#include "game/save/JsonShape.h"

namespace game {

using namespace json_shape;

nlohmann::ordered_json ToJson(const LevelData& level) {
    Json j = Json::object();
    j["levelNumber"] = level.levelNumber;
    j["starData"] = Json::array();
    for (const auto& id : level.starData) j["starData"].push_back(id);
    return j;
}

bool FromJson(const nlohmann::ordered_json& j, LevelData& out, Skipped& skipped, const std::string& place) {
    if (!j.is_object()) return false;
    out = LevelData{};
    return ReadMember(j, "levelNumber", [&](const Json& m) { return ReadInt(m, out.levelNumber); }) &&
           ReadMember(j, "starData", [&](const Json& m) {
               // A null id is kept as an empty text, while a number is skipped and noted, the
               // second entry as ".starData[1]" after the place.
               return ReadList(m, out.starData, Whole(ReadString), skipped, place + ".starData");
           });
}

}  // namespace game
