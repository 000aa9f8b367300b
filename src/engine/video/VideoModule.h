#pragma once
// The video module: decodes every playing video in real time (media phase) and hands out the
// players' notifications at the start of a later frame, never inside the call that caused them.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

class VideoPlayer;

class VideoModule : public Module {
  public:
    enum class Notice { Prepared, LoopPointReached };

    explicit VideoModule(World&) {}
    void BeginFrame() override;
    void Animate(float scaledDelta, float realDelta) override;

    // A player with an open decoder; followed until it closes it.
    void Track(VideoPlayer& player);
    // Queued for the next frame. `token` lets the player drop notices of a run it stopped.
    void Post(VideoPlayer& player, Notice notice, uint64_t token);

    // The module of the current world, or null.
    static VideoModule* Find();

  private:
    // The work of BeginFrame and Animate, kept out of them so that a frame without video runs
    // only their tests.
    [[gnu::noinline]] void DeliverPending();
    [[gnu::noinline]] void AdvancePlayers(float realDelta);

    struct Pending {
        Ref<VideoPlayer> player;
        Notice notice;
        uint64_t token;
    };
    std::vector<Ref<VideoPlayer>> players_;
    std::vector<Pending> pending_;
};

}  // namespace engine
