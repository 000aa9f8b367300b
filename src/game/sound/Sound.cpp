/*
 * Registers the name and clip of a Sound entry with the engine's field reflection.
 */
#include "game/sound/Sound.h"

#include "engine/audio/AudioSource.h"

namespace game {

void Sound::Reflect(engine::RecordBuilder<Sound>& r) {
    r.Field("name", &Sound::name);
    r.Field("clip", &Sound::clip);
}

}  // namespace game
