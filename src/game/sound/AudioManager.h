#pragma once
// A second, simpler sound player kept across loads: named music and effect entries played once
// on two linked sources, mute toggles and volume setters. The first keeper created stays; later
// copies destroy their own object when created.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/sound/Sound.h"

namespace engine {
class AudioSource;
}

namespace game {

class AudioManager : public engine::Component {
  public:
    static inline engine::Ref<AudioManager> Instance;

    std::vector<Sound> musicSounds;
    std::vector<Sound> sfxSounds;
    engine::Ref<engine::AudioSource> musicSource;
    engine::Ref<engine::AudioSource> sfxSource;

    void NextSong();
    void PlayMusic(const std::string& musicName);
    void PlaySFX(const std::string& name);
    void ToggleMusic();
    void ToggleSFX();
    void MusicVolume(float volume);
    void SFXVolume(float volume);

    void Awake() override;
    void Start() override;
};

}  // namespace game
