#pragma once
// Scrolls the texture of an interface picture by (x, y) texture units per scaled second.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Image.h"
#include "game/presentation/DesignerError.h"

namespace game {

class ScrollingBG : public engine::Component {
  public:
    void Update() override;

  private:
    ENGINE_REFLECT_FRIEND(ScrollingBG);
    engine::Ref<engine::RawImage> img;
    float x = 0;
    float y = 0;
    DesignerError error_;
};

}  // namespace game
