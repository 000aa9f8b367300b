#pragma once
// A coloured fill box: each time it is enabled the fill takes `color` and empties.
// UpdateProgress leaves it as it is.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "game/presentation/DesignerError.h"

namespace game {

class ProgressBox : public engine::Component {
  public:
    engine::Ref<engine::Image> fillbg;
    engine::Color color = engine::Color::White();

    void OnEnable() override;
    void UpdateProgress(float amount, float duration);

  private:
    DesignerError error_;
};

}  // namespace game
