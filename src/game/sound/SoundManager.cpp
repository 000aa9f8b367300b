/*
 * Keeps a slider, the stored volume and the listener's volume in step. Start makes sure a stored
 * value exists and Load puts it on the slider; a change of the slider goes through ChangeVolume to
 * the listener and then to the store.
 */
#include "game/sound/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Store.h"

namespace game {

ENGINE_REGISTER_COMPONENT(SoundManager) {
    t.Field("volumeSlider", &SoundManager::volumeSlider);
    t.Action("Load", &SoundManager::Load);
    t.Action("ChangeVolume", &SoundManager::ChangeVolume);
    t.Action("Save", &SoundManager::Save);
}

void SoundManager::Start() {
    auto& store = engine::Store::Instance();
    // Only a missing key gets full volume, 1.0; a stored choice, even 0, is kept.
    if (!store.HasKey(Key)) store.SetFloat(Key, 1.0f);
    Load();
}

void SoundManager::Load() {
    if (!volumeSlider) {
        engine::Log::Error("SoundManager on \"" + GetEntity().Path() + "\" has no volume slider");
        return;
    }
    // Raises the slider's change (and so ChangeVolume) only when the value differs.
    volumeSlider->SetValue(engine::Store::Instance().GetFloat(Key, 1.0f));
}

void SoundManager::ChangeVolume() {
    if (!volumeSlider) return;
    engine::AudioListener::SetVolume(volumeSlider->Value());
    Save();
}

void SoundManager::Save() {
    if (!volumeSlider) return;
    engine::Store::Instance().SetFloat(Key, volumeSlider->Value());
}

}  // namespace game
