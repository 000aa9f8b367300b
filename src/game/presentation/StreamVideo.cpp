/*
 * Start hands the work to a routine, so the wait in it suspends that routine and not the frame.
 * The two links are tested apart: a missing one is logged and the other still plays.
 */
#include "game/presentation/StreamVideo.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "engine/video/VideoPlayer.h"

namespace game {

ENGINE_REGISTER_COMPONENT(StreamVideo) {
    t.Field("videoPlayer", &StreamVideo::videoPlayer);
    t.Field("audioSource", &StreamVideo::audioSource);
}

void StreamVideo::Start() {
    StartRoutine(Playvideo(), "Playvideo");
}

engine::Routine StreamVideo::Playvideo() {
    const std::string where = "StreamVideo on '" + GetEntity().Path() + "'";
    if (!videoPlayer) engine::Log::Error(where + " has no video player linked");
    if (!audioSource) engine::Log::Error(where + " has no sound source linked");

    if (videoPlayer) {
        videoPlayer->Prepare();
        if (videoPlayer->IsPrepared()) co_await engine::WaitSeconds{kPreparedWait};
    }
    // Tested anew because up to 24 seconds may have passed since the last test.
    if (videoPlayer) videoPlayer->Play();
    if (audioSource) audioSource->Play();
}

}  // namespace game
