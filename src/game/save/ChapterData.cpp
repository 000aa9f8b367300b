/*
 * Converts a chapter to and from JSON, leaving each level to LevelData's own functions. Reading
 * passes one Skipped through all depths, so damaged entries end up in a single list.
 */
#include "game/save/ChapterData.h"

#include "game/save/JsonShape.h"

namespace game {

using namespace json_shape;

nlohmann::ordered_json ToJson(const ChapterData& chapter) {
    Json j = Json::object();
    j["chapterNumber"] = chapter.chapterNumber;
    j["levelData"] = Json::array();
    for (const auto& level : chapter.levelData) j["levelData"].push_back(ToJson(level));
    return j;
}

bool FromJson(const nlohmann::ordered_json& j, ChapterData& out, Skipped& skipped, const std::string& place) {
    if (!j.is_object()) return false;
    out = ChapterData{};
    // A chapterNumber of the wrong kind refuses the whole chapter before its levels are read.
    return ReadMember(j, "chapterNumber", [&](const Json& m) { return ReadInt(m, out.chapterNumber); }) &&
           ReadMember(j, "levelData", [&](const Json& m) {
               return ReadList(m, out.levelData, Record, skipped, place + ".levelData");
           });
}

}  // namespace game
