#pragma once
// The audio module: moves every sounding source on in real time once a frame (media phase),
// so that sounds go on while the game is frozen, and opens the mixer for the run (headless when
// the module is made; in a window before the first scene is built).
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

class AudioSource;

class AudioModule : public Module {
  public:
    explicit AudioModule(World& world);
    void Animate(float scaledDelta, float realDelta) override;
    void SceneUnloaded() override;

    // A source that started sounding; it is followed until it is silent again.
    void Track(AudioSource& source);
    // Hands every followed source's volume to the mixer (after a listener volume change).
    void ApplyVolumes();
    size_t TrackedCount() const { return sources_.size(); }

    // The module of the current world, or null.
    static AudioModule* Find();

  private:
    // Kept out of Animate, so that a silent frame runs only its test.
    [[gnu::noinline]] void AdvanceSources(float realDelta);

    bool headless_;
    std::vector<Ref<AudioSource>> sources_;
};

}  // namespace engine
