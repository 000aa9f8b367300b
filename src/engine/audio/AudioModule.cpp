#include "engine/audio/AudioModule.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

namespace engine {

namespace {
const bool registered = (RegisterModule([](World& w) { return std::make_unique<AudioModule>(w); }), true);
}  // namespace

AudioModule::AudioModule(World& world) : headless_(world.GetOptions().headless) {
    if (headless_) AudioMixer::Open(true);
}

// In a window the device opens once the window and its renderer are up (the render module is
// made after this one), before the first scene is built: SDL's audio start (probing the sound
// servers and cards) took about 3 ms before SDL's video start and about 1 ms after it.
void AudioModule::SceneUnloaded() {
    AudioMixer::Open(headless_);
}

AudioModule* AudioModule::Find() {
    World* w = World::TryCurrent();
    return w ? w->GetModule<AudioModule>() : nullptr;
}

void AudioModule::Track(AudioSource& source) {
    // A source listed twice would be advanced twice a frame and run at double speed.
    for (auto& s : sources_)
        if (s.Get() == &source) return;
    sources_.emplace_back(&source);
}

void AudioModule::Animate(float, float realDelta) {
    if (!sources_.empty()) [[unlikely]] AdvanceSources(realDelta);
}

void AudioModule::AdvanceSources(float realDelta) {
    // Advancing may stop a source, which never adds to the list; new sources come from game code.
    for (size_t i = 0; i < sources_.size(); ++i) {
        if (AudioSource* s = sources_[i].Get()) {
            s->Advance(realDelta);
            s->ApplyVolume();
        }
    }
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s || s->Idle(); });
}

void AudioModule::ApplyVolumes() {
    for (auto& s : sources_)
        if (s) s->ApplyVolume();
}

}  // namespace engine
