/*
 * Drives one video screen by callbacks from the video player, the tweens and the skip button. Run
 * wires them up; the prepared callback leads to FadeInAndPlay, while the clip's end, a skip and a
 * failed prepare all meet in EndReached. The ending_ flag, set there once, keeps late callbacks
 * from showing the screen again or ending it twice. Callbacks hold Refs and test them, since they
 * may fire after their objects are gone.
 */
#include "game/presentation/VideoRunner.h"

#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "engine/video/VideoPlayer.h"
#include "game/presentation/VideoControl.h"

namespace game {

ENGINE_REGISTER_COMPONENT(VideoRunner) {
    t.Field("videoCanvas", &VideoRunner::videoCanvas);
    t.Field("rawImage", &VideoRunner::rawImage);
    t.Field("skipBtn", &VideoRunner::skipBtn);
}

namespace {

// Fades the raw image's alpha between two values, its red, green and blue kept.
std::shared_ptr<engine::FloatTween> FadePicture(const engine::Ref<engine::RawImage>& picture, float from,
                                                float to, float seconds) {
    auto tween =
        engine::Tweens::DoFade([picture] { return picture ? picture->color : engine::Color::White(); },
                               [picture](engine::Color c) {
                                   if (picture) picture->color = c;
                               },
                               to, seconds);
    tween->From(from);
    if (picture) tween->SetTarget(&picture->GetEntity());
    return tween;
}

void ShowButton(const engine::Ref<engine::Button>& button, bool shown) {
    if (button) button->GetEntity().SetActive(shown);
}

}  // namespace

void VideoRunner::Run(VideoControl& videoControl) {
    // Kept because the control's event is raised much later, when the fade-out completes.
    _videoControl = engine::Ref<VideoControl>(videoControl);
    const std::shared_ptr<engine::VideoClip> clip = videoControl.videoClip;

    auto* player = GetComponent<engine::VideoPlayer>();
    if (!player) player = &GetEntity().AddComponent<engine::VideoPlayer>();
    player->playOnAwake = false;

    // Without a clip a 1 by 1 texture stands in, so the steps below need no special case.
    CreateTargetTexture(clip ? clip->width : 1, clip ? clip->height : 1);
    player->targetTexture = _renderTexture;
    if (rawImage) rawImage->renderTexture = _renderTexture;
    player->clip = clip;
    player->isLooping = false;

    const engine::Ref<VideoRunner> self(this);
    player->loopPointReached.push_back([self](engine::VideoPlayer& p) {
        if (self) self->EndReached(p);
    });
    player->Prepare();
    const bool playable = !player->PrepareFailed();
    // A clip that failed gets neither the prepared callback nor Play, so FadeInAndPlay does not
    // show the canvas for it.
    if (playable) {
        player->prepareCompleted.push_back([self](engine::VideoPlayer& p) {
            if (self) self->FadeInAndPlay(p);
        });
        player->Play();
    }

    if (skipBtn) {
        // Clears earlier listeners so that a click leads only to this screen's ending.
        skipBtn->onClick.RemoveAllListeners();
        skipBtn->onClick.AddListener([self, source = engine::Ref<engine::VideoPlayer>(player)] {
            if (self && source) self->EndReached(*source);
        });
    }

    // Without a video the screen still ends the usual way, so whatever follows the video runs.
    if (!playable) {
        engine::Log::Error("The video of '" + videoControl.GetEntity().Path() +
                           "' cannot be played; the story goes on");
        EndReached(*player);
    }
}

void VideoRunner::CreateTargetTexture(int width, int height) {
    // A later call keeps the first texture object and its size, whatever width and height it is
    // given.
    if (!_renderTexture) _renderTexture = std::make_shared<engine::RenderTexture>(width, height);
    _renderTexture->Create();
}

void VideoRunner::FadeInAndPlay(engine::VideoPlayer&) {
    // Ready only once the screen is already on its way out: nothing more to show.
    if (ending_) return;
    if (videoCanvas) videoCanvas->SetActive(true);
    auto fade = FadePicture(rawImage, 0, 1, kFadeSeconds);
    fade->OnComplete([self = engine::Ref<VideoRunner>(this)] {
        // The clip may end or fail to outlast the fade-in, so ending_ is tested again before the
        // button appears.
        if (self && !self->ending_) ShowButton(self->skipBtn, true);
    });
    // Held weakly: once the tween is gone, the lock in EndReached yields null and there is nothing
    // to kill.
    fadeIn_ = fade;
}

void VideoRunner::EndReached(engine::VideoPlayer& source) {
    // The clip's end during a skip's fade-out (or a second skip) ends nothing more: the story
    // moves on once.
    if (ending_) return;
    // Set before the fade starts, so a click or clip end during the next second returns at the
    // test above.
    ending_ = true;
    ShowButton(skipBtn, false);
    // Otherwise both fades would write the picture's alpha in the same frames.
    if (auto fadeIn = fadeIn_.lock()) fadeIn->Kill();
    // The video plays on while it fades out.
    auto fade = FadePicture(rawImage, 1, 0, kFadeSeconds);
    fade->OnComplete(
        [self = engine::Ref<VideoRunner>(this), player = engine::Ref<engine::VideoPlayer>(source)] {
            if (!self) return;
            if (player) player->Stop();
            if (self->videoCanvas) self->videoCanvas->SetActive(false);
            if (self->_renderTexture) self->_renderTexture->Release();
            // Raised last, so listeners find the player stopped, the canvas hidden and the texture
            // released.
            if (self->_videoControl) self->_videoControl->onVideoFinished.Invoke();
        });
}

void VideoRunner::OnDestroy() {
    // Covers a screen destroyed before its fade-out could release the texture.
    if (_renderTexture) _renderTexture->Release();
}

}  // namespace game
