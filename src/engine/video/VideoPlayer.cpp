/*
 * Drives a clip from loading to its end. Prepare opens the decoder and posts a notice; only when
 * Deliver receives it does the player become prepared, show its first picture and, if Play was
 * called meanwhile, start. From then on Advance moves the clock, decodes, uploads and handles the
 * end of the clip. Stop drops the decoder and changes token_, which separates one run from the
 * next.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/core/Log.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoModule.h"

namespace engine {

namespace {
const bool loader = (Assets::RegisterLoader<VideoClip>(&VideoClip::LoadFile), true);

VideoDecoder* DecoderOf(const std::shared_ptr<void>& d) {
    return static_cast<VideoDecoder*>(d.get());
}
}  // namespace

std::shared_ptr<VideoClip> VideoClip::LoadFile(const std::string& fullPath, std::string& error) {
    VideoInfo info;
    if (!VideoDecoder::Probe(fullPath, info, error)) return nullptr;
    auto clip = std::make_shared<VideoClip>();
    clip->path = fullPath;
    clip->width = info.width;
    clip->height = info.height;
    clip->length = info.length;
    clip->frameRate = info.frameRate;
    return clip;
}

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Prepare() {
    if (decoder) return;  // preparing or prepared already
    // Assumed failed until the decoder is open, so both early returns below leave the flag set.
    prepareFailed_ = true;
    if (!clip) {
        Log::Error("VideoPlayer on '" + GetEntity().Name() + "' has no clip to prepare");
        return;
    }
    std::string error;
    auto opened = VideoDecoder::Open(clip->path, error);
    if (!opened) {
        Log::Error("Video couldn't be prepared: " + error);
        return;
    }
    decoder = std::shared_ptr<VideoDecoder>(std::move(opened));
    prepareFailed_ = false;
    // A texture that is already set is kept, so preparing again after Stop reuses it.
    if (!targetTexture && targetImage) {
        targetTexture = std::make_shared<RenderTexture>(clip->width, clip->height);
        targetImage->renderTexture = targetTexture;
    }
    prepared_ = false;
    time_ = 0;
    if (auto* m = VideoModule::Find()) {
        m->Track(*this);
        m->Post(*this, VideoModule::Notice::Prepared, ++token_);
    }
}

bool VideoPlayer::IsPrepared() const {
    return prepared_;
}

void VideoPlayer::Play() {
    playRequested_ = true;
    if (!prepared_) {
        Prepare();
        return;
    }
    if (playing_) return;
    auto* d = DecoderOf(decoder);
    // At the end of the clip the decoder has no frames left, so it is rewound before the clock
    // restarts. A player that is not at its end continues from time_.
    if (d->Finished() && time_ >= d->EndTime()) {
        d->Rewind();
        time_ = 0;
    }
    playing_ = true;
}

void VideoPlayer::Stop() {
    decoder.reset();
    prepared_ = playing_ = playRequested_ = false;
    time_ = 0;
    ++token_;  // a prepare still on its way is for a run that no longer exists
}

bool VideoPlayer::IsPlaying() const {
    return playing_;
}

double VideoPlayer::Time() const {
    return time_;
}

void VideoPlayer::Deliver(bool prepared, uint64_t token) {
    if (!prepared) {
        // Iterates over a copy, since a handler may add or remove handlers while the list is being
        // walked.
        auto handlers = loopPointReached;
        for (auto& h : handlers) h(*this);
        return;
    }
    // Prepare, Stop, Prepare makes the tokens 1, 2 and 3: the notice carrying 1 is dropped and the
    // one carrying 3 is accepted.
    if (token != token_ || !decoder || prepared_) return;
    prepared_ = true;
    // The first frame is ready as soon as the clip is.
    auto* d = DecoderOf(decoder);
    if (d->DecodeUntil(0) && targetTexture) d->Upload(*targetTexture);
    if (playRequested_) playing_ = true;
    auto handlers = prepareCompleted;
    for (auto& h : handlers) h(*this);
}

void VideoPlayer::Advance(double seconds) {
    if (!playing_ || !decoder) return;
    auto* d = DecoderOf(decoder);
    time_ += seconds;
    // Decoding comes before the end test, because Finished and EndTime are brought up to date by
    // it.
    bool fresh = d->DecodeUntil(time_);
    if (d->Finished() && time_ >= d->EndTime()) {
        if (auto* m = VideoModule::Find()) m->Post(*this, VideoModule::Notice::LoopPointReached, token_);
        // A clip without a single frame cannot loop.
        if (isLooping && d->EndTime() > 0 && d->Rewind()) {
            // The overshoot carries into the next turn: with an end at 10.0 s, a clock of 10.02
            // continues at 0.02. One call wraps at most once.
            time_ -= d->EndTime();
            if (time_ < 0) time_ = 0;
            // A last frame decoded before the rewind still counts as fresh, even if nothing new is
            // due yet.
            fresh = d->DecodeUntil(time_) || fresh;
        } else {
            // Resting exactly on the end time lets a later Play recognise the end and start over.
            time_ = d->EndTime();
            playing_ = false;
        }
    }
    if (fresh && targetTexture) d->Upload(*targetTexture);
}

void VideoPlayer::Awake() {
    if (playOnAwake) Play();
}

void VideoPlayer::OnDestroy() {
    Stop();
}

ENGINE_REGISTER_COMPONENT(VideoPlayer) {
    t.Field("clip", &VideoPlayer::clip);
    t.Field("isLooping", &VideoPlayer::isLooping);
    t.Field("playOnAwake", &VideoPlayer::playOnAwake);
    t.Field("targetImage", &VideoPlayer::targetImage);
    t.Action("Play", &VideoPlayer::Play);
    t.Action("Stop", &VideoPlayer::Stop);
    t.Action("Prepare", &VideoPlayer::Prepare);
}

}  // namespace engine
