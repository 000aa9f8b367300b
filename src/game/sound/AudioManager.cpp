/*
 * Plays named sounds on two linked sources, one for music and one for effects. PlayMusic and
 * PlaySFX both go through PlayNamed, which finds the entry by name and reports what is missing
 * instead of failing. Start may set a timer that leads to NextSong and so to PlayMusic. The mute
 * toggles and volume setters act directly on the sources and do nothing to a source that is not
 * linked.
 */
#include "game/sound/AudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Store.h"
#include "engine/core/World.h"
#include "engine/scene/Registry.h"

namespace game {

ENGINE_REGISTER_COMPONENT(AudioManager) {
    t.Field("musicSounds", &AudioManager::musicSounds);
    t.Field("sfxSounds", &AudioManager::sfxSounds);
    t.Field("musicSource", &AudioManager::musicSource);
    t.Field("sfxSource", &AudioManager::sfxSource);
    t.Action("NextSong", &AudioManager::NextSong);
    t.Action("PlayMusic", &AudioManager::PlayMusic);
    t.Action("PlaySFX", &AudioManager::PlaySFX);
    t.Action("ToggleMusic", &AudioManager::ToggleMusic);
    t.Action("ToggleSFX", &AudioManager::ToggleSFX);
    t.Action("MusicVolume", &AudioManager::MusicVolume);
    t.Action("SFXVolume", &AudioManager::SFXVolume);
}

namespace {

[[maybe_unused]] const bool kReset = (engine::RegisterRunReset([] { AudioManager::Instance.Reset(); }), true);

// Returns the first entry with exactly this name, or null. The pointer leads into the list itself,
// so it must not be kept once the list changes.
const Sound* Named(const std::vector<Sound>& sounds, const std::string& name) {
    for (auto& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

// Plays the named entry once over whatever the source plays.
void PlayNamed(const std::vector<Sound>& sounds, const std::string& name,
               const engine::Ref<engine::AudioSource>& source, const char* what) {
    const Sound* s = Named(sounds, name);
    // An unknown name is only logged as information, while a known name without a source or clip
    // is an error. This test must come first because the next one reads the entry.
    if (!s) {
        engine::Log::Info("Sound Not Found");
        return;
    }
    if (!source || !s->clip) {
        engine::Log::Error(std::string("AudioManager: no ") + what + " source or no clip for \"" + name + "\"");
        return;
    }
    source->PlayOneShot(s->clip);
}

}  // namespace

void AudioManager::Awake() {
    engine::KeepFirstInstance(Instance, *this);
}

void AudioManager::Start() {
    if (Named(musicSounds, "Afro1"))
        Invoke("NextSong", 10.0f, [this] { NextSong(); });
    else
        engine::Log::Info("Sound Not Found");
}

void AudioManager::NextSong() {
    PlayMusic("Song");
}

void AudioManager::PlayMusic(const std::string& musicName) {
    PlayNamed(musicSounds, musicName, musicSource, "music");
}

void AudioManager::PlaySFX(const std::string& name) {
    PlayNamed(sfxSounds, name, sfxSource, "effect");
}

void AudioManager::ToggleMusic() {
    // Flips only the mute flag and does not touch the volume, so a volume set while muted is kept.
    if (musicSource) musicSource->SetMute(!musicSource->Mute());
}

void AudioManager::ToggleSFX() {
    if (sfxSource) sfxSource->SetMute(!sfxSource->Mute());
}

void AudioManager::MusicVolume(float volume) {
    if (musicSource) musicSource->SetVolume(volume);
    // The music volume is stored and saved on each call, even when no source is linked; SFXVolume
    // changes only its source.
    auto& store = engine::Store::Instance();
    store.SetFloat("Afro1", volume);
    store.Save();
}

void AudioManager::SFXVolume(float volume) {
    if (sfxSource) sfxSource->SetVolume(volume);
}

}  // namespace game
