/*
 * Works out the length of WAV and Ogg files from their bytes and runs each source on its own
 * clock, with the mixer used just to make the sound. Loading a clip reads its length; the samples
 * are decoded when first asked for. Starting a sound puts the source on the audio module's list,
 * and the module then calls Advance and ApplyVolume once a frame. Advance, not the mixer, decides
 * when a sound loops or ends, so a source without a channel passes through the same states in
 * silence. The listener's volume and the one-shot log are shared by all sources.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Registry.h"

namespace engine {

namespace {

struct ListenerState {
    float volume = 1;
    std::vector<std::string> oneShots;
};
ListenerState& L() {
    static ListenerState l;
    return l;
}

// Little-endian: 44 AC 00 00 in hex gives 0xAC44, which is 44100. The top byte is widened first,
// since shifting 0x80 or more by 24 would overflow a signed int.
uint32_t U32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint64_t U64(const unsigned char* p) {
    return U32(p) | (uint64_t(U32(p + 4)) << 32);
}

// The length a WAV file's header gives: the data size over the byte rate.
bool WavLength(std::FILE* in, double& seconds, std::string& error) {
    unsigned char riff[12];
    if (std::fread(riff, 1, 12, in) != 12 || std::memcmp(riff + 8, "WAVE", 4) != 0) {
        error = "not a WAV file";
        return false;
    }
    uint32_t byteRate = 0;
    while (true) {
        unsigned char head[8];
        if (std::fread(head, 1, 8, in) != 8) break;
        uint32_t size = U32(head + 4);
        if (std::memcmp(head, "fmt ", 4) == 0 && size >= 16) {
            unsigned char fmt[16];
            if (std::fread(fmt, 1, 16, in) != 16) break;
            byteRate = U32(fmt + 8);
            // Skips what an extended format chunk holds past its 16 basic bytes, plus the pad byte
            // after an odd size: size 18 skips 2, size 17 skips 1 + 1.
            if (std::fseek(in, static_cast<long>(size - 16 + (size & 1)), SEEK_CUR) != 0) break;
        } else if (std::memcmp(head, "data", 4) == 0) {
            // Without a format chunk before the data there is no rate to divide by, so the file is
            // refused.
            if (byteRate == 0) break;
            // For 16-bit stereo at 44100 Hz the byte rate is 176400, so 352800 bytes of data last
            // 2 s.
            seconds = static_cast<double>(size) / byteRate;
            return true;
        } else if (std::fseek(in, static_cast<long>(size) + (size & 1), SEEK_CUR) != 0) {
            break;
        }
    }
    error = "the WAV file has no sound data";
    return false;
}

// The length of an Ogg Vorbis file: the last page's sample position over the sample rate.
bool OggLength(std::FILE* in, double& seconds, std::string& error) {
    std::vector<unsigned char> head(4096);
    head.resize(std::fread(head.data(), 1, head.size(), in));
    const unsigned char tag[] = {0x01, 'v', 'o', 'r', 'b', 'i', 's'};
    auto id = std::search(head.begin(), head.end(), std::begin(tag), std::end(tag));
    // The tag's 7 bytes, a 4-byte version and a channel byte come before the 4-byte sample rate:
    // it starts at 12 and needs 16 bytes in all.
    if (id == head.end() || head.end() - id < 16) {
        error = "not an Ogg Vorbis file";
        return false;
    }
    uint32_t rate = U32(&*id + 12);
    const long size = std::fseek(in, 0, SEEK_END) == 0 ? std::ftell(in) : -1;
    // An Ogg page is a little under 64 KB at most, so this much of the end holds the last page's
    // header.
    const long from = std::max(0L, size - 65536);
    std::vector<unsigned char> tail(size > from ? static_cast<size_t>(size - from) : 0);
    if (std::fseek(in, from, SEEK_SET) == 0) tail.resize(std::fread(tail.data(), 1, tail.size(), in));
    // Goes backwards so that the last page is found first. Stopping 14 bytes short of the end
    // keeps the 8-byte position at i + 6 inside the buffer, and a zero rate skips the search.
    for (size_t i = tail.size() >= 14 ? tail.size() - 14 : 0; rate > 0 && i-- > 0;) {
        if (std::memcmp(&tail[i], "OggS", 4) == 0) {
            seconds = static_cast<double>(U64(&tail[i + 6])) / rate;
            return true;
        }
    }
    error = "the Ogg file has no sound data";
    return false;
}

// Reads the length from the header of the file open in `in`, and goes back to its start.
bool HeaderLength(std::FILE* in, const std::string& path, double& seconds, std::string& error) {
    char magic[4] = {};
    const size_t got = std::fread(magic, 1, 4, in);
    // Both parsers expect to read from the first byte, magic included.
    std::rewind(in);
    bool ok = false;
    if (got == 4 && std::memcmp(magic, "RIFF", 4) == 0)
        ok = WavLength(in, seconds, error);
    else if (got == 4 && std::memcmp(magic, "OggS", 4) == 0)
        ok = OggLength(in, seconds, error);
    else
        error = "'" + path + "' is neither a WAV nor an OGG file";
    std::rewind(in);
    return ok;
}

struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

const bool loader = (Assets::RegisterLoader<AudioClip>(&AudioClip::LoadFile), true);
const bool reset = (RegisterRunReset([] { L() = ListenerState{}; }), true);

}  // namespace

// --- Clips

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& fullPath, std::string& error) {
    std::unique_ptr<std::FILE, CloseFile> file(std::fopen(fullPath.c_str(), "rb"));
    if (!file) {
        error = "cannot open '" + fullPath + "'";
        return nullptr;
    }
    double seconds = 0;
    if (!HeaderLength(file.get(), fullPath, seconds, error)) return nullptr;
    World* w = World::TryCurrent();
    // The first call settles the outcome for the run; with no current world it opens headless.
    AudioMixer::Open(w ? w->GetOptions().headless : true);
    auto clip = std::make_shared<AudioClip>();
    clip->path = fullPath;
    clip->name = std::filesystem::path(fullPath).stem().string();
    clip->length = static_cast<float>(seconds);
    return clip;
}

// Decodes on first use and tries once, so a broken file logs one error, not one per play. While
// the mixer is closed the try isn't used up.
const std::shared_ptr<void>& AudioClip::Native() const {
    // A clip made in code without a file has nothing to decode, as when audio is off.
    if (!native_ && !decodeTried_ && !path.empty() && AudioMixer::IsOpen()) {
        decodeTried_ = true;
        std::string why = "the file can't be opened";
        // LoadChunk closes the file itself, on failure too, so it must not be closed here.
        if (std::FILE* file = std::fopen(path.c_str(), "rb")) native_ = AudioMixer::LoadChunk(file, why);
        if (!native_) Log::Error("Sound '" + path + "' couldn't be decoded: " + why);
    }
    return native_;
}

// --- Sources

AudioSource::~AudioSource() {
    HaltMain();
    for (auto& o : oneShots) AudioMixer::Halt(o.channel);
}

float AudioSource::EffectiveVolume() const {
    if (mute) return 0;
    return std::clamp(volume, 0.0f, 1.0f) * AudioListener::Volume();
}

void AudioSource::Track() {
    if (auto* m = AudioModule::Find()) m->Track(*this);
}

void AudioSource::HaltMain() {
    AudioMixer::Halt(channel);
    // The channel may go to another source from now on, so its number must be forgotten.
    channel = -1;
    mixerLoops_ = false;
}

void AudioSource::StartClip(double from) {
    HaltMain();
    // Holds on to the clip being played, so that assigning another to `clip` meanwhile doesn't
    // change this sound's length or loop.
    current_ = clip;
    position = from;
    state = State::Playing;
    if (current_ && current_->Native()) {
        channel = AudioMixer::Play(current_->Native(), from, loop, EffectiveVolume());
        // Matches AudioMixer::Play, which repeats a clip only when started from its beginning;
        // Advance restarts the others.
        mixerLoops_ = loop && from <= 0;
    }
    Track();
}

void AudioSource::Play() {
    if (!clip) return;
    // If `clip` was changed during the pause, the new one starts from 0 instead.
    if (state == State::Paused && current_ == clip) {
        AudioMixer::Resume(channel);
        state = State::Playing;
        return;
    }
    // A playing source starts again from the beginning; a stopped one from where it was set.
    StartClip(state == State::Stopped ? position : 0);
}

// One-shots are fire-and-forget: they play on to their end.
void AudioSource::Pause() {
    if (state != State::Playing) return;
    AudioMixer::Pause(channel);
    state = State::Paused;
}

void AudioSource::Stop() {
    HaltMain();
    for (auto& o : oneShots) AudioMixer::Halt(o.channel);
    oneShots.clear();
    state = State::Stopped;
    position = 0;
    current_ = nullptr;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale) {
    if (!shot) return;
    // Logged before any decoding, so the log also fills when audio is off.
    L().oneShots.push_back(shot->name);
    OneShot o{shot, -1, 0, volumeScale};
    if (shot->Native()) o.channel = AudioMixer::Play(shot->Native(), 0, false, EffectiveVolume() * volumeScale);
    oneShots.push_back(std::move(o));
    Track();
}

bool AudioSource::IsPlaying() const {
    return state == State::Playing;
}

float AudioSource::Time() const {
    return static_cast<float>(position);
}

void AudioSource::SetTime(float seconds) {
    double length = current_ ? current_->length : (clip ? clip->length : 0);
    double at = std::clamp<double>(seconds, 0, std::max(0.0, length));
    if (state == State::Stopped) {
        position = at;
        return;
    }
    // StartClip sets the state to Playing, so the pause is noted first and put back after.
    bool paused = state == State::Paused;
    StartClip(at);
    if (paused) {
        AudioMixer::Pause(channel);
        state = State::Paused;
    }
}

void AudioSource::Advance(double seconds) {
    if (state == State::Playing) {
        position += seconds;
        double length = current_ ? current_->length : 0;
        if (position >= length) {
            if (loop && length > 0) {
                // With a 2 s clip, 1.9 s plus a 0.2 s step gives 2.1, which wraps to 0.1.
                position = std::fmod(position, length);
                // The mixer played the clip once (started late in the clip, or loop was set
                // afterwards): it starts over as a loop.
                if (!mixerLoops_ && current_->Native()) {
                    AudioMixer::Halt(channel);
                    channel = AudioMixer::Play(current_->Native(), 0, true, EffectiveVolume());
                    mixerLoops_ = true;
                }
            } else {
                // The sound's own end; a mixer still repeating it (loop cleared) is stopped.
                if (mixerLoops_)
                    AudioMixer::Halt(channel);
                else
                    AudioMixer::Release(channel);
                channel = -1;
                mixerLoops_ = false;
                state = State::Stopped;
                position = 0;
                current_ = nullptr;
            }
        }
    }
    // Runs in every state, so one-shots go on while the main sound is paused.
    for (auto& o : oneShots) o.elapsed += seconds;
    std::erase_if(oneShots, [](const OneShot& o) {
        if (o.elapsed < o.clip->length) return false;
        // Released, not halted: the mixer may be slightly behind this clock, and the last samples
        // still play out.
        AudioMixer::Release(o.channel);
        return true;
    });
}

void AudioSource::ApplyVolume() {
    float v = EffectiveVolume();
    AudioMixer::SetVolume(channel, v);
    // The scale may exceed 1; the mixer clamps the product, so 0.5 * 3 plays at full volume.
    for (auto& o : oneShots) AudioMixer::SetVolume(o.channel, v * o.scale);
}

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

// --- The listener

float AudioListener::Volume() {
    return L().volume;
}

void AudioListener::SetVolume(float v) {
    L().volume = std::clamp(v, 0.0f, 1.0f);
    // Reaches sounds already playing at once, without waiting for the next frame.
    if (auto* m = AudioModule::Find()) m->ApplyVolumes();
}

// A reference to the live list: later one-shots add to it and a run reset empties it.
const std::vector<std::string>& AudioListener::OneShotLog() {
    return L().oneShots;
}

ENGINE_REGISTER_COMPONENT(AudioSource) {
    t.Field("clip", &AudioSource::clip);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("loop", &AudioSource::loop);
    t.Field("mute", &AudioSource::mute);
    t.Field("volume", &AudioSource::volume);
    t.Action("Play", &AudioSource::Play);
    t.Action("Pause", &AudioSource::Pause);
    t.Action("Stop", &AudioSource::Stop);
}

}  // namespace engine
