#pragma once
// A button's click sound: it plays from the start and its object then outlives the scene change
// that the button starts.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
}

namespace game {

class PlaySound : public engine::Component {
  public:
    engine::Ref<engine::AudioSource> buttonVFX;

    void buttonSoundVFX();
};

}  // namespace game
