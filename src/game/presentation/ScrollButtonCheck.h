#pragma once
// A hold button of a ScrollButton: isDown while the pointer is held on its element.
#include "engine/core/Component.h"

namespace game {

class ScrollButtonCheck : public engine::Component {
  public:
    bool isDown = false;

    void OnPointerDown() override { isDown = true; }
    void OnPointerUp() override { isDown = false; }
};

}  // namespace game
