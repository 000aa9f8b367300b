#pragma once
// Puts the background and logo chosen in the skin inventory for this scene's name on the scene's
// world background and interface logo, on its first frame.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace game {

class BackNLogoManager : public engine::Component {
  public:
    engine::Ref<engine::SpriteRenderer> backgroundImage;
    engine::Ref<engine::Image> logo;

    void Start() override;
};

}  // namespace game
