#pragma once
// On its first frame, stretches its world picture so that it spans the main camera's view
// (centred on the world origin); with `isAspectRatio` both axes take the larger scale, so the
// picture covers the screen and overflows on one axis rather than leaving a gap.
#include "engine/core/Component.h"
#include "game/presentation/DesignerError.h"

namespace game {

class ScaleBackground : public engine::Component {
  public:
    bool isAspectRatio = false;

    void Start() override;

  private:
    DesignerError error_;
};

}  // namespace game
