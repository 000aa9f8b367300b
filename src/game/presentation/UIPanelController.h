#pragma once
// An intro panel that holds its scene frozen from the scene's first frame until it is closed.
#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"

namespace game {

class UIPanelController : public engine::Component {
  public:
    engine::Ref<engine::Entity> panelLevel;

    void Start() override;
    // Closes the intro panel and lets play run.
    void fenetre();
};

}  // namespace game
