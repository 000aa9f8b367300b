#pragma once
// The mission scene's combo counter: cuts that fall inside one window of `comboTime` seconds
// (ending at the newest cut) form a combo, paid once the player has paused for `comboTime`. It
// also flushes the store every frame, which costs nothing while nothing changed.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Registry.h"

namespace game {

class ComboCounter : public engine::Component {
  public:
    // The combo counter of the loaded scene.
    static inline engine::Ref<ComboCounter> Instance;

    std::vector<float> sliceTimes;              // game times of the registered cuts, oldest first
    float comboTime = 0.5f;                     // the combo window, scaled seconds
    int32_t comboMax = 0;                       // largest combo since the last payout
    float bonusPoint = 0;                       // combo bonus points paid in this scene
    engine::Ref<engine::Entity> startCounter1;  // shown at every payout of a combo of 2
    engine::Vec3 lastFruitPosition{0, 0, 0};

    void Start() override;
    void Update() override;

    // Records a cut at `pos` and starts its payout routine.
    void RegisterSlice(const engine::Vec3& pos);
    // Waits `time` scaled seconds, then pays the combo if the player has paused since.
    engine::Routine ComboAwaiter(float time);

  private:
    void Payout();
};

}  // namespace game
