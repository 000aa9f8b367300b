#pragma once
// The menu blade: its body follows the pointer every frame, pressed or not.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/Registry.h"

namespace engine {
class RigidBody;
}

namespace game {

class Blade : public engine::Component {
  public:
    void Awake() override;
    void Update() override;
    void SetBladeToMouse();

  private:
    engine::Ref<engine::RigidBody> rb;
};

}  // namespace game
