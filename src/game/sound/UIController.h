#pragma once
// The settings screen's music and effect sliders: they show the stored volumes when enabled and
// hand every change to the kept music player.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Widgets.h"

namespace game {

class UIController : public engine::Component {
  public:
    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<engine::Slider> sfxSlider;

    void LoadVolume();
    void MusicVolume();
    void SFXVolume();

    void OnEnable() override;
};

}  // namespace game
