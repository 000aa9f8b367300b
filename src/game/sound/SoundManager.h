#pragma once
// The master-volume slider: the volume of everything the game plays, kept under "musicVolume".
// Its first frame writes the default when the key is missing and puts the stored value on the
// slider; the slider's change (bound to ChangeVolume) sets the listener volume and stores it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Widgets.h"

namespace game {

class SoundManager : public engine::Component {
  public:
    static constexpr const char* Key = "musicVolume";

    void Load();
    void ChangeVolume();
    void Save();

    void Start() override;

  private:
    ENGINE_REFLECT_FRIEND(SoundManager);
    engine::Ref<engine::Slider> volumeSlider;
};

}  // namespace game
