#pragma once
// A fruit of the timer mode: cut by the swipe line into two halves, with floating points and a
// splash, scoring 1 on the scene's MinuteurController. A fruit that is never cut costs nothing.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/scene/Registry.h"

namespace game {

class FruitTimer : public engine::Component {
  public:
    std::shared_ptr<const engine::Template> cut1;
    std::shared_ptr<const engine::Template> cut2;  // made with its template's own rotation
    std::shared_ptr<const engine::Template> splashFL;
    std::shared_ptr<const engine::Template> floatingPoints;  // shown with its template's own text
    // 0 until the fruit has been cut.
    int32_t collisionCount = 0;

    void OnCollisionEnter(engine::Collider& other) override;
};

}  // namespace game
