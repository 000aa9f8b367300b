#pragma once
// A floating score or combo text: lifts itself once and goes after a second.
#include "engine/core/Component.h"
#include "engine/scene/Registry.h"

namespace game {

class FloatingTextHandler : public engine::Component {
  public:
    void Start() override;
};

}  // namespace game
