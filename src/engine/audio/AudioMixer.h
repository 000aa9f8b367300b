#pragma once
// The SDL_mixer backend, opened once for the whole run: the real device in a window, SDL's
// "dummy" driver headless (real mixing, no device). When neither opens, every call is a quiet
// no-op and the sources keep their state machine without sound.
//
// Channels are handed out by us, not by SDL_mixer, so that a channel stays with its source
// until the source lets it go (the mixer may finish a clip a little before our clock does).
#include <cstdio>
#include <memory>
#include <string>

namespace engine {

class AudioMixer {
  public:
    // The format the mixer asks the device for; the game's sounds are written in it, so that a
    // load converts nothing.
    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 2;

    // Opens the mixer on first use (later calls return the first outcome).
    static bool Open(bool headless);
    static bool IsOpen();

    // Decodes the WAV or OGG file open in `file`, from where it stands, into a chunk in the mixer's
    // format, and closes the file; null (with `error`) on failure or when the mixer is not open.
    static std::shared_ptr<void> LoadChunk(std::FILE* file, std::string& error);

    // Starts `chunk` from `offset` seconds on a free channel; -1 when nothing could play.
    // A looping play from a non-zero offset plays the rest once (the caller restarts the loop).
    static int Play(const std::shared_ptr<void>& chunk, double offset, bool loop, float volume);
    // Stops the channel and gives it back.
    static void Halt(int channel);
    // Gives the channel back and lets what it plays finish by itself.
    static void Release(int channel);
    static void Pause(int channel);
    static void Resume(int channel);
    // 0..1
    static void SetVolume(int channel, float volume);
    // The channel's volume as the mixer has it, 0..1 (-1 when not open).
    static float ChannelVolume(int channel);
    static bool ChannelPlaying(int channel);
};

}  // namespace engine
