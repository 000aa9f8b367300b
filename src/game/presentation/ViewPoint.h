#pragma once
// Resize (a bound action) stretches its world picture to fill the main camera's view exactly,
// without keeping the picture's proportions. Without a world picture it does nothing.
#include "engine/core/Component.h"
#include "game/presentation/DesignerError.h"

namespace game {

class ViewPoint : public engine::Component {
  public:
    void Resize();

  private:
    DesignerError error_;
};

}  // namespace game
