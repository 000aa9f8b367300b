#pragma once
// One entry of the music player's playlist or effect list: a name to look it up by and its sound.
#include <memory>
#include <string>

#include "engine/scene/FieldCodec.h"

namespace engine {
class AudioClip;
}

namespace game {

struct AudioData {
    std::string name;  // exact, case-sensitive key
    std::shared_ptr<engine::AudioClip> clip;

    static void Reflect(engine::RecordBuilder<AudioData>& r);
};

}  // namespace game
