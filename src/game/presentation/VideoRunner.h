#pragma once
// The video screen: plays a VideoControl's clip into a texture of the clip's size shown on a raw
// image. The picture fades in once the clip is prepared, then the skip button appears; at the
// end of the clip or on skip the picture fades out, the player stops, the screen hides, the
// texture is released and the control's onVideoFinished is raised, once per screen. A clip that
// cannot be played is logged and takes the same way out, so the story goes on.
#include <memory>

#include "engine/core/Component.h"
#include "engine/scene/Registry.h"

namespace engine {
class Button;
class Tween;
class RawImage;
class RenderTexture;
class VideoPlayer;
}  // namespace engine

namespace game {

class VideoControl;

class VideoRunner : public engine::Component {
  public:
    static constexpr float kFadeSeconds = 1.0f;

    void Run(VideoControl& videoControl);
    // Makes the target texture once per screen, then creates it on the graphics device.
    void CreateTargetTexture(int width, int height);
    // The clip is prepared: show the screen and fade the picture in.
    void FadeInAndPlay(engine::VideoPlayer& source);
    // The end of the clip, or the skip button: fade out, then stop and report the end.
    void EndReached(engine::VideoPlayer& source);

    const std::shared_ptr<engine::RenderTexture>& RenderTexture() const { return _renderTexture; }
    bool IsEnding() const { return ending_; }

    void OnDestroy() override;

  private:
    ENGINE_REFLECT_FRIEND(VideoRunner);

    engine::Ref<engine::Entity> videoCanvas;
    engine::Ref<engine::RawImage> rawImage;
    engine::Ref<engine::Button> skipBtn;

    std::shared_ptr<engine::RenderTexture> _renderTexture;
    engine::Ref<VideoControl> _videoControl;
    std::weak_ptr<engine::Tween> fadeIn_;
    bool ending_ = false;
};

}  // namespace game
