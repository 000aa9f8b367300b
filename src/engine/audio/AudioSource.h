#pragma once
// Sound: clips (WAV, OGG) with their length, sources on entities, and the global listener
// volume. Sources play in real time (on at time scale 0) and across loads when kept.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class AudioClip {
  public:
    static constexpr const char* AssetKind = "sound";
    std::string name;  // file name without folder and extension ("slice1")
    std::string path;
    float length = 0;  // seconds, as the file's header gives them

    // The decoded chunk (SDL_mixer): decoded from the file the first time it is asked for while
    // audio is open (a clip nothing plays is never decoded) and kept; null when audio is off or
    // the clip was made without a file, and null, logged once, when the file can't be decoded.
    const std::shared_ptr<void>& Native() const;

    // Reads a WAV or OGG file's header (the loader behind "asset:audio/..."); null with `error`
    // set when the file is missing or is not a sound.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& fullPath, std::string& error);

  private:
    mutable std::shared_ptr<void> native_;
    mutable bool decodeTried_ = false;
};

class AudioSource : public Component {
  public:
    ~AudioSource() override;
    std::shared_ptr<AudioClip> clip;
    bool playOnAwake = false;  // plays when created
    bool loop = false;
    bool mute = false;
    float volume = 1.0f;

    // Continues a paused source; starts a playing one again from the beginning.
    void Play();
    // Holds the clip where it is; one-shots play on to their end.
    void Pause();
    // Ends the clip and every one-shot of the source; the position goes back to 0.
    void Stop();
    // Plays `clip` once over whatever the source plays.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    bool IsPlaying() const;
    // Playback position in seconds.
    float Time() const;
    void SetTime(float seconds);
    bool Mute() const { return mute; }
    void SetMute(bool m) { mute = m; }
    float Volume() const { return volume; }
    void SetVolume(float v) { volume = v < 0 ? 0 : (v > 1 ? 1 : v); }
    // What the source's clip sounds at: its volume (0 when muted) times the listener volume.
    float EffectiveVolume() const;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Internal playback state (advanced by the audio module).
    enum class State { Stopped, Playing, Paused };
    State state = State::Stopped;
    double position = 0;
    int channel = -1;  // mixer channel of the clip, -1 when silent
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        int channel = -1;
        double elapsed = 0;
        float scale = 1;
    };
    std::vector<OneShot> oneShots;  // playing, oldest first

    // Moves playback on by `seconds` of real time; ends non-looping clips at their end.
    void Advance(double seconds);
    // Hands the current volumes to the mixer.
    void ApplyVolume();
    bool Idle() const { return state == State::Stopped && oneShots.empty(); }

  private:
    void StartClip(double from);
    void Track();
    void HaltMain();

    std::shared_ptr<AudioClip> current_;  // the clip the channel plays (the field may change)
    bool mixerLoops_ = false;             // the mixer repeats the clip by itself
};

class AudioListener {
  public:
    // The volume of everything the game plays, 0..1.
    static float Volume();
    static void SetVolume(float v);
    // One-shot plays since start (for tests): clip names in order.
    static const std::vector<std::string>& OneShotLog();
};

}  // namespace engine
