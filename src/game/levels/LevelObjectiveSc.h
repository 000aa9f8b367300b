#pragma once
// The level-goal table: one Objective per chapter and level, a designer data file
// ("asset:data/level_objectives.json").
#include <cstdint>
#include <vector>

#include "engine/scene/FieldCodec.h"
#include "game/levels/Objective.h"

namespace game {

struct LevelObjectiveSc {
    static constexpr const char* AssetKind = "data";

    std::vector<Objective> levelObjectives;

    // The first entry for that chapter and level, in list order, or nullptr.
    const Objective* Find(int32_t chapterNo, int32_t levelNo) const;

    static void Reflect(engine::RecordBuilder<LevelObjectiveSc>& r);
};

}  // namespace game
