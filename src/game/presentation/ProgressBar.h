#pragma once
// A coloured fill bar with an outline: each time it is enabled both take `color` and the fill
// empties. UpdateProgress leaves the bar as it is.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "game/presentation/DesignerError.h"

namespace game {

class ProgressBar : public engine::Component {
  public:
    engine::Ref<engine::Image> bar_fill;
    engine::Ref<engine::Image> bar_outline;
    engine::Color color = engine::Color::White();

    void OnEnable() override;
    void InitColor();
    void UpdateProgress(float amount, float duration);

  private:
    DesignerError error_;
};

}  // namespace game
