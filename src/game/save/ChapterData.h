#pragma once
// The levels of one chapter that hold at least one star, as kept in the "Star" record.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "game/save/LevelData.h"

namespace game {

struct ChapterData {
    int32_t chapterNumber = 0;
    // In the order the levels were first added.
    std::vector<LevelData> levelData;
};

nlohmann::ordered_json ToJson(const ChapterData& chapter);
// False when `j` is not a chapter object; a null or missing list reads as empty.
bool FromJson(const nlohmann::ordered_json& j, ChapterData& out);

}  // namespace game
