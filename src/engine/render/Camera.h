#pragma once
// An orthographic camera. The main camera is the first enabled camera on an active entity
// tagged "MainCamera".
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Component {
  public:
    float orthographicSize = 5.0f;  // half the view height in world units
    Color backgroundColor{0.1f, 0.1f, 0.15f, 1};

    static Camera* Main();
    // Width / height of the screen.
    float Aspect() const;
    // Pixels (origin bottom-left) at a depth in front of the camera to world, and back.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
};

}  // namespace engine
