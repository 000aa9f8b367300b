#pragma once
// One entry of the equipped-items record: a blade, an avatar, or a background chosen for some
// chapters and levels.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "game/save/OrderedSet.h"

namespace game {

namespace json_shape {
class Skipped;
}

struct SelectableItem {
    std::string itemId;
    // Chapters and levels a background is chosen for; empty for other item types.
    OrderedSet<int32_t> chapterNo;
    OrderedSet<int32_t> levelNo;
    bool isEquipped = false;
    // True for per-level background entries.
    bool isSelectable = false;
};

nlohmann::ordered_json ToJson(const SelectableItem& item);
// False when `j` is not an item object; null or missing members read as empty.
// Entries of its lists that are not of their shape are skipped and noted; `place` names `j`.
bool FromJson(const nlohmann::ordered_json& j, SelectableItem& out, json_shape::Skipped& skipped,
              const std::string& place);

}  // namespace game
