#pragma once
// The music and effect player kept for the whole run: a playlist played in a loop with a linear
// cross-fade between two looping sources, named one-shot effects on a third source, and the
// music and effect volumes the player stores. P fades the music out and pauses it; O resumes it.
//
// The first player created publishes itself and is kept across loads; every later copy destroys
// its own object when created.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/Registry.h"
#include "game/sound/AudioData.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

class AudioController : public engine::Component {
  public:
    static inline engine::Ref<AudioController> Instance;

    void PlayBgMusic(const std::string& audioName);
    void PlaySfx(const std::string& audioName);
    void UpdateMusicVolume(float vol);
    void UpdateSfxVolume(float vol);
    void PauseAudio(bool pause);

    void Awake() override;
    void Update() override;

    // Read-only views for tests and tools.
    engine::AudioSource* SourceA() const { return _sourceA.Get(); }
    engine::AudioSource* SourceB() const { return _sourceB.Get(); }
    engine::AudioSource* SfxSource() const { return _sfxSource.Get(); }
    // The source that carries the current track (the outgoing one during a cross-fade).
    engine::AudioSource* CurrentSource() const { return _sourceAPlaying ? SourceA() : SourceB(); }
    bool IsCrossFading() const { return _isCrossFading; }
    int BgAudioIndex() const { return _bgAudioIndex; }
    float MusicVolume() const { return _sourceVolume; }

  private:
    ENGINE_REFLECT_FRIEND(AudioController);

    void Init(const std::shared_ptr<engine::AudioClip>& clip);
    void SetupSources();
    void CrossFade(const std::shared_ptr<engine::AudioClip>& newClip);
    void CrossFadeMechanics();
    void ChangeToNextTrack();
    // One delayed change to the next track; none for a track no longer than the cross-fade.
    void ScheduleNextTrack(const engine::AudioClip& clip, float delay);
    std::shared_ptr<engine::AudioClip> GetClipFromBgData(const std::string& audioName);
    std::shared_ptr<engine::AudioClip> GetClipFromSfxData(const std::string& audioName);

    bool _playFirstMusicOnStart = false;
    float fadeDuration = 1;
    std::vector<AudioData> bgAudioDataList;
    std::vector<AudioData> sfxAudioDataList;

    engine::Ref<engine::AudioSource> _sourceA;
    engine::Ref<engine::AudioSource> _sourceB;
    engine::Ref<engine::AudioSource> _sfxSource;
    float _fadeTimer = 0;
    bool _isCrossFading = false;
    bool _sourceAPlaying = false;
    float _sourceVolume = 0;
    bool _isInitialized = false;
    int _bgAudioIndex = 0;
};

}  // namespace game
