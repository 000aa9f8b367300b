#pragma once
// Hold-to-scroll buttons for the horizontal scroll view on its own object: every frame a held
// left button, then a held right button, steps the normalized horizontal position by
// `scrollSpeed` (per frame, not per second). The bound is tested before the step, so the
// position can pass 0 or 1 by one step.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Widgets.h"
#include "game/presentation/ScrollButtonCheck.h"

namespace game {

class ScrollButton : public engine::Component {
  public:
    engine::Ref<engine::ScrollRect> scrollRect;  // found on the first frame

    void Start() override;
    void Update() override;
    void ScrollLeft();
    void ScrollRight();

  private:
    ENGINE_REFLECT_FRIEND(ScrollButton);
    engine::Ref<ScrollButtonCheck> leftButton;
    engine::Ref<ScrollButtonCheck> rightButton;
    float scrollSpeed = 0.01f;
};

}  // namespace game
