#pragma once
// Pins its object to one of the nine anchor points of the scene's CameraViewportHandler (plus
// an offset), once, on its first frame, waiting frame by frame for the handler when it is not
// there yet.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace game {

class AnchorObject : public engine::Component {
  public:
    enum class AnchorType {
        BottomLeft = 0,
        BottomCenter = 1,
        BottomRight = 2,
        MiddleLeft = 3,
        MiddleCenter = 4,
        MiddleRight = 5,
        TopLeft = 6,
        TopCenter = 7,
        TopRight = 8,
    };

    AnchorType anchorType = AnchorType::BottomLeft;
    engine::Vec3 anchorOffset{0, 0, 0};

    void Start() override;

  private:
    engine::Routine UpdateAnchorAsync();
};

}  // namespace game
