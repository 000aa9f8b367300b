#pragma once
// The goals earned on one level of a chapter, as kept in the "Star" record.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace game {

namespace json_shape {
class Skipped;
}

struct LevelData {
    int32_t levelNumber = 0;
    // Goal ids in the order they were earned, each at most once.
    std::vector<std::string> starData;
};

nlohmann::ordered_json ToJson(const LevelData& level);
// False when `j` is not a level object; a null or missing list reads as empty.
// Entries of its lists that are not of their shape are skipped and noted; `place` names `j`.
bool FromJson(const nlohmann::ordered_json& j, LevelData& out, json_shape::Skipped& skipped,
              const std::string& place);

}  // namespace game
