#pragma once
// Shows the saved points on a bar that fills up over 3 seconds when its scene starts.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace game {

class PointsManager : public engine::Component {
  public:
    engine::Ref<engine::Image> pointsBarFill;
    int32_t maxPoints = 5000000;

    void Start() override;
    // Stops every running tween of the game, not only this bar's.
    void OnDestroy() override;
};

}  // namespace game
