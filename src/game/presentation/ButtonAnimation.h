#pragma once
// ButtonTouch (a bound action) plays the clip "Button_Classic" on its object's clip player.
#include "engine/core/Component.h"
#include "game/presentation/DesignerError.h"

namespace game {

class ButtonAnimation : public engine::Component {
  public:
    static constexpr const char* kClip = "Button_Classic";
    void ButtonTouch();

  private:
    DesignerError error_;
};

}  // namespace game
