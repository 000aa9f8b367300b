#pragma once
// A floating score or combo text: lifts itself once and goes after a second.
#include "engine/core/Component.h"
#include "engine/scene/Registry.h"

namespace game {

class FloatingTextHandler : public engine::Component {
  public:
    // How far a floating text lifts itself on its first frame, in world units.
    static constexpr float Rise = 0.5f;

    void Start() override;
    // Whether the text has lifted itself already.
    bool Risen() const { return risen_; }

  private:
    bool risen_ = false;
};

}  // namespace game
