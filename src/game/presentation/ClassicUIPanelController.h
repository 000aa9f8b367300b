#pragma once
// The classic scene's welcome panel (the scene starts frozen until it is closed) and its three
// background overlays.
#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"

namespace game {

class ClassicUIPanelController : public engine::Component {
  public:
    engine::Ref<engine::Entity> welcomePanelClassique;
    engine::Ref<engine::Entity> panelbackground1;
    engine::Ref<engine::Entity> panelbackground2;
    engine::Ref<engine::Entity> panelbackground3;

    void Start() override;

    // Freezes play; the panel itself is not touched.
    void PanelClassiqueAccueil();
    // Hides the welcome panel and lets play run.
    void PanelClassiqueDeactivated();
    void releaseAnimation();

    void panelBackGround1();
    void panelBackGround2();
    void panelBackGround3();
    // Hides the first two overlays; the third is left as it is.
    void panelBackGround4();
};

}  // namespace game
