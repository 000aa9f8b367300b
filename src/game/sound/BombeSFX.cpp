/*
 * Picks one of the linked explosion clips at random for each Explode call and plays it on the
 * source that Start has looked up.
 */
#include "game/sound/BombeSFX.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace game {

ENGINE_REGISTER_COMPONENT(BombeSFX) {
    t.Field("soundExplode", &BombeSFX::soundExplode);
    t.Action("Explode", &BombeSFX::Explode);
}

void BombeSFX::Start() {
    bombSFX = GetComponent<engine::AudioSource>();
}

void BombeSFX::Explode() {
    // Before Start has run, bombSFX is still empty and the call ends here. An empty list also
    // stops here, as it has no index to draw.
    if (soundExplode.empty() || !bombSFX) {
        engine::Log::Error("BombeSFX on \"" + GetEntity().Path() +
                           "\" has no explosion sound to play (clips or sound source missing)");
        return;
    }
    const int i = engine::Random::Range(0, static_cast<int>(soundExplode.size()));
    if (soundExplode[static_cast<size_t>(i)]) bombSFX->PlayOneShot(soundExplode[static_cast<size_t>(i)]);
}

}  // namespace game
