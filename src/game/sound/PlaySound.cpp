/*
 * Restarts a linked click sound on demand and keeps its object across scene loads.
 */
#include "game/sound/PlaySound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Registry.h"

namespace game {

ENGINE_REGISTER_COMPONENT(PlaySound) {
    t.Field("buttonVFX", &PlaySound::buttonVFX);
    t.Action("buttonSoundVFX", &PlaySound::buttonSoundVFX);
}

void PlaySound::buttonSoundVFX() {
    if (!buttonVFX) {
        engine::Log::Error("PlaySound on \"" + GetEntity().Path() + "\" has no click sound source");
        return;
    }
    // From the beginning, whether or not it is sounding already.
    buttonVFX->Stop();
    buttonVFX->Play();
    // What is kept is the object holding the source, which need not be this component's own, so
    // anything else on that object survives the load too.
    GetWorld().KeepAcrossLoads(buttonVFX->GetEntity());
}

}  // namespace game
