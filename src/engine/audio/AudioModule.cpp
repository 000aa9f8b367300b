#include "engine/audio/AudioModule.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

namespace engine {

namespace {
const bool registered = (RegisterModule([](World& w) { return std::make_unique<AudioModule>(w); }), true);
}  // namespace

AudioModule::AudioModule(World& world) {
    AudioMixer::Open(world.GetOptions().headless);
}

AudioModule* AudioModule::Find() {
    World* w = World::TryCurrent();
    return w ? w->GetModule<AudioModule>() : nullptr;
}

void AudioModule::Track(AudioSource& source) {
    for (auto& s : sources_)
        if (s.Get() == &source) return;
    sources_.emplace_back(&source);
}

void AudioModule::Animate(float, float realDelta) {
    if (sources_.empty()) return;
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
