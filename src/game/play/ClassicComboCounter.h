#pragma once
// The chain combo of the classic scene: cuts less than `comboTimer` seconds apart form a chain,
// and the chain's length sets each cut's points (1, 2, 4, 6, ...).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Registry.h"

namespace game {

class ClassicComboCounter : public engine::Component {
  public:
    // The combo counter of the loaded scene; absent in a scene without one.
    static inline engine::Ref<ClassicComboCounter> Instance;

    void Awake() override;
    // The points of a cut at `slicePos`; from a chain's second cut on it shows the combo text.
    int32_t CheckCombo(const engine::Vec3& slicePos);

  private:
    ENGINE_REFLECT_FRIEND(ClassicComboCounter);

    float comboTimer = 0;  // longest gap between two cuts of one chain, seconds
    float _lastSliceTime = 0;
    int32_t _comboAmount = 0;
};

}  // namespace game
