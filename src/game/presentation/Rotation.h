#pragma once
// Spins its object about z at `rotationSpeed` degrees per scaled second (clockwise when set),
// starting from angle 0. Being created puts the time scale back to 1: the menu scenes entered
// without a reset rely on it.
#include "engine/core/Component.h"

namespace game {

class Rotation : public engine::Component {
  public:
    float rotationSpeed = 0;
    bool clockWiseRotation = false;
    float rotz = 0;  // accumulated angle in degrees

    void Awake() override;
    void Update() override;
};

}  // namespace game
