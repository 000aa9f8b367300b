/*
 * Registers the name and clip of a playlist or effect entry with the engine's field reflection.
 */
#include "game/sound/AudioData.h"

#include "engine/audio/AudioSource.h"

namespace game {

void AudioData::Reflect(engine::RecordBuilder<AudioData>& r) {
    r.Field("name", &AudioData::name);
    r.Field("clip", &AudioData::clip);
}

}  // namespace game
