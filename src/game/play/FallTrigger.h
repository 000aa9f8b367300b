#pragma once
// A zone that costs a life each time an object tagged "fruit" (any letter case) enters it.
#include "engine/core/Component.h"
#include "engine/scene/Registry.h"

namespace game {

class FallTrigger : public engine::Component {
  public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
