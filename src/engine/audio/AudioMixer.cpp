#include "engine/audio/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/audio/SdlMixer.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kInitialChannels = 32;

struct Slot {
    bool owned = false;
    std::shared_ptr<void> chunk;  // keeps the clip's samples alive while the channel plays them
    Mix_Chunk* tail = nullptr;    // a view into `chunk` from an offset (not owning the samples)
};

struct State {
    bool tried = false;
    bool open = false;
    const SdlMixer* mix = nullptr;  // set once the library is loaded
    int frequency = AudioMixer::kFrequency;
    // Bytes of one sample across all channels, 2 * 2 = 4 for 16-bit stereo; Open replaces it with
    // what the device reports.
    int frameBytes = 4;
    std::vector<Slot> slots;
};

State& S() {
    static State s;
    return s;
}

const SdlMixer& Mix() {
    return *S().mix;
}

// Also turns away -1, the number a silent source carries, so callers may pass their channel on
// without testing it.
bool Valid(int channel) {
    return S().open && channel >= 0 && channel < static_cast<int>(S().slots.size());
}

void FreeTail(Slot& slot) {
    if (slot.tail) Mix().FreeChunk(slot.tail);
    slot.tail = nullptr;
    slot.chunk.reset();
}

// A channel no source holds, preferring one that is silent; grows the pool when all are held.
int Acquire() {
    auto& s = S();
    int n = static_cast<int>(s.slots.size());
    int pick = -1;
    for (int i = 0; i < n && pick < 0; ++i)
        if (!s.slots[i].owned && !Mix().Playing(i)) pick = i;
    for (int i = 0; i < n && pick < 0; ++i)
        if (!s.slots[i].owned) pick = i;
    if (pick < 0) {
        int grown = Mix().AllocateChannels(n * 2);
        if (grown <= n) return -1;
        s.slots.resize(grown);
        pick = n;
    }
    Mix().HaltChannel(pick);
    FreeTail(s.slots[pick]);
    return pick;
}

int BytesPerSample(Uint16 format) {
    return SDL_AUDIO_BITSIZE(format) / 8;
}

}  // namespace

bool AudioMixer::Open(bool headless) {
    auto& s = S();
    if (s.tried) return s.open;
    s.tried = true;
    std::string error;
    s.mix = LoadSdlMixer(error);
    if (!s.mix) {
        Log::Warning("Audio is off: " + error);
        return false;
    }
    // Headless runs mix for real on SDL's dummy driver, so the same code runs everywhere.
    if (headless) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio is off: the audio system could not start: ") + SDL_GetError());
        return false;
    }
    Mix().Init(MIX_INIT_OGG);
    if (Mix().OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, 1024) != 0) {
        Log::Warning(std::string("Audio is off: the audio device could not open: ") + Mix_GetError());
        // The audio system stays up for the run, as it does when a device opens: quitting it waits
        // for SDL's device watcher thread, which looks for a stop only every tenth of a second.
        return false;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix().QuerySpec(&frequency, &format, &channels);
    s.frequency = frequency > 0 ? frequency : kFrequency;
    s.frameBytes = std::max(1, BytesPerSample(format) * std::max(1, channels));
    s.slots.resize(Mix().AllocateChannels(kInitialChannels));
    s.open = true;
    return true;
}

bool AudioMixer::IsOpen() {
    return S().open;
}

std::shared_ptr<void> AudioMixer::LoadChunk(std::FILE* file, std::string& error) {
    if (!S().open) {
        std::fclose(file);
        error = "audio is not open";
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromFP(file, SDL_TRUE);
    if (!source) {
        std::fclose(file);
        error = SDL_GetError();
        return nullptr;
    }
    Mix_Chunk* chunk = Mix().LoadWAV_RW(source, 1);  // closes the source, and with it the file
    if (!chunk) {
        error = Mix_GetError();
        return nullptr;
    }
    // The table, not the mixer's state: a clip may be freed after that state at exit.
    return std::shared_ptr<void>(chunk, [mix = S().mix](void* c) { mix->FreeChunk(static_cast<Mix_Chunk*>(c)); });
}

int AudioMixer::Play(const std::shared_ptr<void>& chunk, double offset, bool loop, float volume) {
    auto& s = S();
    if (!s.open || !chunk) return -1;
    auto* c = static_cast<Mix_Chunk*>(chunk.get());
    Uint32 frames = c->alen / s.frameBytes;
    Uint32 start = offset > 0 ? static_cast<Uint32>(std::min<double>(offset * s.frequency, frames)) : 0;
    if (start >= frames) return -1;
    int ch = Acquire();
    if (ch < 0) return -1;
    Slot& slot = s.slots[ch];
    Mix_Chunk* play = c;
    if (start > 0) {
        Uint32 at = start * s.frameBytes;
        slot.tail = Mix().QuickLoad_RAW(c->abuf + at, c->alen - at);
        if (!slot.tail) return -1;
        play = slot.tail;
    }
    slot.chunk = chunk;
    slot.owned = true;
    SetVolume(ch, volume);
    if (Mix().PlayChannel(ch, play, loop && start == 0 ? -1 : 0) < 0) {
        slot.owned = false;
        return -1;
    }
    return ch;
}

void AudioMixer::Halt(int channel) {
    if (!Valid(channel)) return;
    Mix().HaltChannel(channel);
    Slot& slot = S().slots[channel];
    FreeTail(slot);
    slot.owned = false;
}

void AudioMixer::Release(int channel) {
    if (Valid(channel)) S().slots[channel].owned = false;
}

void AudioMixer::Pause(int channel) {
    if (Valid(channel)) Mix().Pause(channel);
}

void AudioMixer::Resume(int channel) {
    if (Valid(channel)) Mix().Resume(channel);
}

void AudioMixer::SetVolume(int channel, float volume) {
    if (!Valid(channel)) return;
    volume = std::clamp(volume, 0.0f, 1.0f);
    Mix().Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
}

float AudioMixer::ChannelVolume(int channel) {
    if (!Valid(channel)) return -1;
    return static_cast<float>(Mix().Volume(channel, -1)) / MIX_MAX_VOLUME;
}

bool AudioMixer::ChannelPlaying(int channel) {
    return Valid(channel) && Mix().Playing(channel) != 0;
}

}  // namespace engine
