#pragma once
// When created, sets the orthographic size of the camera on its object so that `UnitsSize`
// world units are visible along the constrained axis (the width for Landscape, the height for
// Portrait), and keeps the view's size and its nine anchor points for AnchorObject.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "game/presentation/DesignerError.h"

namespace game {

class CameraViewportHandler : public engine::Component {
  public:
    enum class Constraint { Landscape = 0, Portrait = 1 };

    static inline engine::Ref<CameraViewportHandler> Instance;

    float UnitsSize = 1;
    Constraint constraint = Constraint::Portrait;
    engine::Ref<engine::Camera> camera;

    void Awake() override;

    float Width() const { return width_; }
    float Height() const { return height_; }
    engine::Vec3 BottomLeft() const { return bottomLeft_; }
    engine::Vec3 BottomCenter() const { return bottomCenter_; }
    engine::Vec3 BottomRight() const { return bottomRight_; }
    engine::Vec3 MiddleLeft() const { return middleLeft_; }
    engine::Vec3 MiddleCenter() const { return middleCenter_; }
    engine::Vec3 MiddleRight() const { return middleRight_; }
    engine::Vec3 TopLeft() const { return topLeft_; }
    engine::Vec3 TopCenter() const { return topCenter_; }
    engine::Vec3 TopRight() const { return topRight_; }

  private:
    float width_ = 0, height_ = 0;
    engine::Vec3 bottomLeft_{0}, bottomCenter_{0}, bottomRight_{0};
    engine::Vec3 middleLeft_{0}, middleCenter_{0}, middleRight_{0};
    engine::Vec3 topLeft_{0}, topCenter_{0}, topRight_{0};
    DesignerError error_;
};

}  // namespace game
