#pragma once
// What a cut asks of the level's goal keeper. The level scenes' code fills these in; while they are
// empty (or `hasGoalKeeper` says no) the scene counts as having no goal keeper, as the classic scene.
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"

namespace game {

struct LevelHooks {
    // True while the scene's goal keeper is live.
    static inline std::function<bool()> hasGoalKeeper;
    // The cut's points by the level's own chain combo (may also earn the combo star and show its text).
    static inline std::function<int32_t(const engine::Vec3& slicePos)> checkCombo;
    // Checks the score and experience goals against the score before the cut.
    static inline std::function<void(int32_t score)> checkScoreAndScore;

    static bool GoalKeeperPresent() { return hasGoalKeeper && checkCombo && hasGoalKeeper(); }
};

}  // namespace game
