#pragma once
// One named entry of the second sound player's music or effect list.
#include <memory>
#include <string>

#include "engine/scene/FieldCodec.h"

namespace engine {
class AudioClip;
}

namespace game {

struct Sound {
    std::string name;  // exact, case-sensitive key
    std::shared_ptr<engine::AudioClip> clip;

    static void Reflect(engine::RecordBuilder<Sound>& r);
};

}  // namespace game
