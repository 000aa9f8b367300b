#pragma once
// Starts a video player and a sound source linked in its scene when the scene starts: both at
// once while the video is still being prepared, or 24 s later when it was prepared already.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
class VideoPlayer;
}  // namespace engine

namespace game {

class StreamVideo : public engine::Component {
  public:
    static constexpr float kPreparedWait = 24.0f;

    engine::Ref<engine::VideoPlayer> videoPlayer;
    engine::Ref<engine::AudioSource> audioSource;

    void Start() override;
    engine::Routine Playvideo();
};

}  // namespace game
