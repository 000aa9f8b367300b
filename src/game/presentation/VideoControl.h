#pragma once
// Holds one story video clip in a scene and opens a video screen for it: when enabled if it
// plays by itself, otherwise when its Run action is called. onVideoFinished is raised once the
// video has ended or been skipped and has faded out.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/Registry.h"
#include "engine/video/VideoPlayer.h"
#include "game/presentation/PlayType.h"

namespace game {

class VideoControl : public engine::Component {
  public:
    std::shared_ptr<engine::VideoClip> videoClip;
    PlayType playType = PlayType::AutomaticallyOnObjectEnable;
    engine::Event<> onVideoFinished;

    void OnEnable() override;
    // Makes a video screen from the template, at the world origin, and starts the clip on it.
    void Run();

  private:
    ENGINE_REFLECT_FRIEND(VideoControl);
    std::shared_ptr<const engine::Template> videoRunner;
};

}  // namespace game
