#pragma once
// The keeper of a level's goals, stars and cut points. On its first frame it takes the goals of
// the level being played (the chapter and level stored by the level selection) from the goal
// table, writes them into the goal panel and lights the stars earlier games earned. Each cut asks
// it for the cut's points (its own chain combo) and lets it check the score and experience goals
// against the score before the cut. A goal reached for the first time saves its star at once,
// opens the next level, lights a star icon and ticks the goal; the third star wins the level.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Registry.h"
#include "game/levels/LevelObjectiveSc.h"

namespace game {

class StarCounter : public engine::Component {
  public:
    // The counter of the loaded level scene; absent outside the level scenes.
    static inline engine::Ref<StarCounter> Instance;

    // Goal ids, shared by the whole game (the stored star lists hold them).
    static constexpr const char* StarCombo = "star_combo";
    static constexpr const char* StarScore = "star_score";
    static constexpr const char* StarXp = "star_xp";

    // Designer settings: the chain window (a cut continues the chain when less than this much
    // scaled time passed since the previous one), the parent of the star icons, the goal table.
    float comboTimer = 0;
    engine::Ref<engine::Entity> starContainer;
    std::shared_ptr<LevelObjectiveSc> levelObjectiveSc;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The cut's points (at least 1) by the chain combo; the chain may earn the combo star.
    // `slicePos` is where the combo text shows.
    int32_t CheckCombo(const engine::Vec3& slicePos);
    // Checks the score and experience goals against the score as it stood before this cut.
    void CheckScoreAndScore(int32_t currentScore);

    // Read-outs of the level's state.
    int32_t ComboAmount() const { return _comboAmount; }
    int32_t StarObtained() const { return _starObtained; }

  private:
    ENGINE_REFLECT_FRIEND(StarCounter);

    void Award(const char* goalName);
    void GoalObtainTextUpdate(const std::string& goalName);
    void EnableStar();
    void CheckMatchOver();

    float _lastSliceTime = 0;
    int32_t _comboAmount = 0;
    int32_t _comboRequired = 0;
    int32_t _scoreRequired = 0;
    int32_t _xpRequired = 0;
    int32_t _starObtained = 0;
    engine::Ref<engine::Entity> _starCheckPanelGameOver;
    // False when the set-up found no goals for the stored level: cuts then score but earn nothing.
    bool _hasGoals = false;
};

}  // namespace game
