#pragma once
// A blast where a bomb bumps into this object, with a jolt of the camera. The bomb is not touched.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/scene/Registry.h"

namespace game {

class BoombVFX : public engine::Component {
  public:
    std::shared_ptr<const engine::Template> blast;

    void Start() override;
    void OnCollisionEnter(engine::Collider& other) override;
};

}  // namespace game
