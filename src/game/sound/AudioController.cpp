/*
 * Keeps a playlist running by passing the music back and forth between two looping sources.
 * PlayBgMusic looks up a clip, starts it through Init the first time and through CrossFade
 * afterwards, then sets a timer for ChangeToNextTrack, which returns to PlayBgMusic with the next
 * name. CrossFade only starts the incoming source; Update then moves both volumes frame by frame
 * and swaps the roles at the end. _sourceAPlaying tells which source holds the current track, and
 * _sourceVolume is the full level that fades and resumes work towards.
 */
#include "game/sound/AudioController.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/save/SaveData.h"

namespace game {

ENGINE_REGISTER_COMPONENT(AudioController) {
    t.Field("_playFirstMusicOnStart", &AudioController::_playFirstMusicOnStart);
    t.Field("fadeDuration", &AudioController::fadeDuration);
    t.Field("bgAudioDataList", &AudioController::bgAudioDataList);
    t.Field("sfxAudioDataList", &AudioController::sfxAudioDataList);
    t.Action("PlayBgMusic", &AudioController::PlayBgMusic);
    t.Action("PlaySfx", &AudioController::PlaySfx);
    t.Action("UpdateMusicVolume", &AudioController::UpdateMusicVolume);
    t.Action("UpdateSfxVolume", &AudioController::UpdateSfxVolume);
    t.Action("PauseAudio", &AudioController::PauseAudio);
}

namespace {

[[maybe_unused]] const bool kReset = (engine::RegisterRunReset([] { AudioController::Instance.Reset(); }), true);

// ScheduleNextTrack sets the timer under this name and PauseAudio cancels it by the same name, so
// both must keep using it.
constexpr const char* kNextTrack = "ChangeToNextTrack";
constexpr float kPauseFade = 0.5f;

// A volume tween of one source (default timing), ending quietly if the source goes.
std::shared_ptr<engine::FloatTween> FadeVolume(engine::AudioSource& source, float to) {
    engine::Ref<engine::AudioSource> ref(source);
    auto tween = engine::Tweens::To<float>([ref] { return ref ? ref->Volume() : 0.0f; },
                                           [ref](float v) {
                                               if (ref) ref->SetVolume(v);
                                           },
                                           to, kPauseFade);
    tween->SetTarget(&source);
    return tween;
}

}  // namespace

void AudioController::Awake() {
    // A later copy stops here, before it can add sources or start a second playlist.
    if (!engine::KeepFirstInstance(Instance, *this)) return;
    _isInitialized = false;
    _bgAudioIndex = 0;
    SetupSources();
    if (_playFirstMusicOnStart) {
        if (bgAudioDataList.empty())
            engine::Log::Error("AudioController on \"" + GetEntity().Path() +
                               "\" should play its first track but its playlist is empty");
        else
            PlayBgMusic(bgAudioDataList.front().name);
    }
}

void AudioController::SetupSources() {
    _sourceVolume = SaveData::SavedMusicVolume();
    auto add = [this](bool loop, float volume) {
        auto& source = GetEntity().AddComponent<engine::AudioSource>();
        source.playOnAwake = false;
        source.loop = loop;
        source.SetVolume(volume);
        return engine::Ref<engine::AudioSource>(source);
    };
    // Only missing sources are added, so Init can call this again after Awake without making
    // doubles. A source that already exists keeps its volume.
    if (!_sourceA) _sourceA = add(true, _sourceVolume);
    if (!_sourceB) _sourceB = add(true, _sourceVolume);
    if (!_sfxSource) _sfxSource = add(false, SaveData::SavedSfxVolume());
}

std::shared_ptr<engine::AudioClip> AudioController::GetClipFromBgData(const std::string& audioName) {
    for (size_t i = 0; i < bgAudioDataList.size(); ++i) {
        if (bgAudioDataList[i].name != audioName) continue;
        // The lookup also moves the playlist position, so after a track is asked for by name the
        // rotation goes on from there. The first of several equal names wins.
        _bgAudioIndex = static_cast<int>(i);
        return bgAudioDataList[i].clip;
    }
    engine::Log::Error("Audio clip with name " + audioName + " not found!");
    return nullptr;
}

std::shared_ptr<engine::AudioClip> AudioController::GetClipFromSfxData(const std::string& audioName) {
    for (auto& entry : sfxAudioDataList)
        if (entry.name == audioName) return entry.clip;
    engine::Log::Error("Audio clip with name " + audioName + " not found!");
    return nullptr;
}

void AudioController::PlayBgMusic(const std::string& audioName) {
    auto clip = GetClipFromBgData(audioName);
    if (!clip) return;
    if (_isInitialized)
        CrossFade(clip);
    else
        Init(clip);
    ScheduleNextTrack(*clip, clip->length - fadeDuration);
}

void AudioController::ScheduleNextTrack(const engine::AudioClip& clip, float delay) {
    if (clip.length <= fadeDuration) {
        // A track no longer than the cross-fade would change track every frame; it loops instead.
        engine::Log::Warning("AudioController: the track \"" + clip.name +
                             "\" is not longer than the cross-fade; it loops without moving on");
        return;
    }
    // The change starts one fade length before the clip ends: a 180-second track with a 1-second
    // fade changes after 179 seconds. Resuming at 59.5 of 60 seconds gives -0.5, which is raised
    // to 0.
    Invoke(kNextTrack, std::max(0.0f, delay), [this] { ChangeToNextTrack(); });
}

void AudioController::Init(const std::shared_ptr<engine::AudioClip>& clip) {
    SetupSources();
    _isInitialized = true;
    _sourceA->clip = clip;
    _sourceA->Play();
    _sourceAPlaying = true;
}

void AudioController::CrossFade(const std::shared_ptr<engine::AudioClip>& newClip) {
    // Both sources are in use during a fade, so a request that arrives now does not start another.
    if (_isCrossFading) return;
    _isCrossFading = true;
    _fadeTimer = 0;
    auto& incoming = _sourceAPlaying ? _sourceB : _sourceA;
    incoming->clip = newClip;
    incoming->Play();
}

void AudioController::ChangeToNextTrack() {
    if (bgAudioDataList.empty()) return;
    // Wraps at the end: with three tracks, index 2 is followed by 0. A playlist of one track
    // cross-fades into itself.
    _bgAudioIndex = (_bgAudioIndex + 1) % static_cast<int>(bgAudioDataList.size());
    PlayBgMusic(bgAudioDataList[static_cast<size_t>(_bgAudioIndex)].name);
}

void AudioController::CrossFadeMechanics() {
    if (!_isCrossFading) return;
    _fadeTimer += engine::Time::DeltaTime();
    const float v = _sourceVolume;
    // The ratio serves directly as the incoming volume and is capped at the full level. With
    // volume 0.5 and a 2-second fade, 0.6 seconds gives 0.3 in and 0.2 out; from 1 second on the
    // levels stay at 0.5 and 0 until the fade ends at 2. A zero duration jumps to the full level
    // and finishes in the same call.
    const float t = fadeDuration > 0 ? std::clamp(_fadeTimer / fadeDuration, 0.0f, v) : v;
    auto& outgoing = _sourceAPlaying ? _sourceA : _sourceB;
    auto& incoming = _sourceAPlaying ? _sourceB : _sourceA;
    if (!outgoing || !incoming) return;
    outgoing->SetVolume(v - t);
    incoming->SetVolume(t);
    if (_fadeTimer >= fadeDuration) {
        outgoing->Stop();
        outgoing->SetVolume(v);
        incoming->SetVolume(v);
        _isCrossFading = false;
        _fadeTimer = 0;
        // The roles swap only now, so the source just stopped becomes the incoming one of the next
        // fade.
        _sourceAPlaying = !_sourceAPlaying;
    }
}

void AudioController::Update() {
    CrossFadeMechanics();
    if (engine::Input::GetKeyDown("p"))
        PauseAudio(true);
    else if (engine::Input::GetKeyDown("o"))
        PauseAudio(false);
}

void AudioController::PauseAudio(bool pause) {
    engine::AudioSource* current = CurrentSource();
    if (!current || !current->clip) return;  // no music has started yet
    if (pause) {
        engine::Ref<engine::AudioSource> ref(*current);
        // Pausing waits for the fade to finish, since pausing at once would cut the sound off. The
        // source may be gone by then, hence the check.
        FadeVolume(*current, 0)->OnComplete([ref] {
            if (ref) ref->Pause();
        });
        CancelInvoke(kNextTrack);
    } else {
        // The position reached gives the time left: 20 seconds into a 60-second track with a
        // 1-second fade, the next change is due in 39 seconds.
        const float p = current->Time();
        current->Play();
        FadeVolume(*current, _sourceVolume);
        ScheduleNextTrack(*current->clip, current->clip->length - p - fadeDuration);
    }
}

void AudioController::PlaySfx(const std::string& audioName) {
    auto clip = GetClipFromSfxData(audioName);
    if (clip && _sfxSource) _sfxSource->PlayOneShot(clip);
}

void AudioController::UpdateMusicVolume(float vol) {
    // Updated along with the sources because a running cross-fade recomputes both volumes from it
    // on the next frame.
    _sourceVolume = vol;
    if (_sourceA) _sourceA->SetVolume(vol);
    if (_sourceB) _sourceB->SetVolume(vol);
    SaveData::SetSavedMusicVolume(vol);
}

void AudioController::UpdateSfxVolume(float vol) {
    if (_sfxSource) _sfxSource->SetVolume(vol);
    SaveData::SetSavedSfxVolume(vol);
}

}  // namespace game
