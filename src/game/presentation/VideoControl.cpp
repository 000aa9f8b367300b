/*
 * Passes itself to the video screen it opens, so the VideoRunner can read the clip from it and
 * raise its onVideoFinished. When no screen could be made, Run starts nothing.
 */
#include "game/presentation/VideoControl.h"

#include "game/presentation/StoryScreen.h"
#include "game/presentation/VideoRunner.h"

namespace game {

ENGINE_REGISTER_COMPONENT(VideoControl) {
    t.Field("videoRunner", &VideoControl::videoRunner);
    t.Field("videoClip", &VideoControl::videoClip);
    t.Field("playType", &VideoControl::playType);
    t.Field("onVideoFinished", &VideoControl::onVideoFinished);
    t.Action("Run", &VideoControl::Run);
}

void VideoControl::OnEnable() {
    // Each enabling opens a new screen, not just the first.
    if (playType == PlayType::AutomaticallyOnObjectEnable) Run();
}

void VideoControl::Run() {
    if (auto* runner = MakeStoryScreen<VideoRunner>(*this, videoRunner, "video screen")) runner->Run(*this);
}

}  // namespace game
