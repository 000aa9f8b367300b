#pragma once
// Turns toward the pointer (spherical interpolation by rotationSpeed x frame time) and moves
// toward it at moveSpeed world units per scaled second, staying at z 0.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/presentation/DesignerError.h"

namespace game {

class RotateTotarget : public engine::Component {
  public:
    float rotationSpeed = 0;
    float moveSpeed = 0;
    engine::Vec2 direction{0, 0};  // last vector from the object to the pointer

    void Update() override;

  private:
    DesignerError error_;
};

}  // namespace game
