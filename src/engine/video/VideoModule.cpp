/*
 * Drives the video players once a frame: BeginFrame delivers queued notices and Animate advances
 * the tracked players by unscaled time. Both lists hold Refs that are tested before use, so a
 * player may be gone by then.
 */
#include "engine/video/VideoModule.h"

#include <algorithm>

#include "engine/video/VideoPlayer.h"

namespace engine {

namespace {
// The comma expression yields true, giving the static something to hold while its initialisation
// registers the module.
const bool registered = (RegisterModule([](World& w) { return std::make_unique<VideoModule>(w); }), true);
}  // namespace

VideoModule* VideoModule::Find() {
    World* w = World::TryCurrent();
    return w ? w->GetModule<VideoModule>() : nullptr;
}

void VideoModule::Track(VideoPlayer& player) {
    // A player listed twice would advance twice a frame.
    for (auto& p : players_)
        if (p.Get() == &player) return;
    players_.emplace_back(&player);
}

void VideoModule::Post(VideoPlayer& player, Notice notice, uint64_t token) {
    pending_.push_back({Ref<VideoPlayer>(&player), notice, token});
}

void VideoModule::BeginFrame() {
    if (!pending_.empty()) [[unlikely]] DeliverPending();
}

void VideoModule::DeliverPending() {
    // Everything queued so far came from earlier frames; what handlers queue waits a frame more.
    std::vector<Pending> due;
    due.swap(pending_);
    for (auto& p : due)
        if (VideoPlayer* player = p.player.Get()) player->Deliver(p.notice == Notice::Prepared, p.token);
}

void VideoModule::Animate(float, float realDelta) {
    if (!players_.empty()) [[unlikely]] AdvancePlayers(realDelta);
}

void VideoModule::AdvancePlayers(float realDelta) {
    // Goes by index because a Track call during Advance may grow the vector and invalidate
    // iterators.
    for (size_t i = 0; i < players_.size(); ++i)
        if (VideoPlayer* p = players_[i].Get()) p->Advance(realDelta);
    std::erase_if(players_, [](const Ref<VideoPlayer>& p) { return !p || !p->decoder; });
}

}  // namespace engine
