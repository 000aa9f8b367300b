#pragma once
// The levels of one chapter that hold at least one star, as kept in the "Star" record.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/save/LevelData.h"

namespace game {

namespace json_shape {
class Skipped;
}

struct ChapterData {
    int32_t chapterNumber = 0;
    // In the order the levels were first added.
    std::vector<LevelData> levelData;
};

nlohmann::ordered_json ToJson(const ChapterData& chapter);
// False when `j` is not a chapter object; a null or missing list reads as empty.
// Entries of its lists that are not of their shape are skipped and noted; `place` names `j`.
bool FromJson(const nlohmann::ordered_json& j, ChapterData& out, json_shape::Skipped& skipped,
              const std::string& place);

}  // namespace game
