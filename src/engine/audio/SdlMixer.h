#pragma once
// The SDL_mixer functions the audio backend calls, looked up when the mixer is first opened (in a
// window, loaded beside SDL's video start: see EarlyLibraries). Linked into the game, the mixer and
// the dozen music-format libraries it pulls in (the game's sounds are WAV files) would be loaded
// and linked before the game's first line runs. The names drop SDL_mixer's "Mix_".
#include <SDL_mixer.h>

#include <string>

namespace engine {

struct SdlMixer {
    decltype(&::Mix_Init) Init;
    decltype(&::Mix_OpenAudio) OpenAudio;
    decltype(&::Mix_QuerySpec) QuerySpec;
    decltype(&::Mix_AllocateChannels) AllocateChannels;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&::Mix_QuickLoad_RAW) QuickLoad_RAW;
    decltype(&::Mix_FreeChunk) FreeChunk;
    decltype(&::Mix_PlayChannel) PlayChannel;
    decltype(&::Mix_HaltChannel) HaltChannel;
    decltype(&::Mix_Pause) Pause;
    decltype(&::Mix_Resume) Resume;
    decltype(&::Mix_Volume) Volume;
    decltype(&::Mix_Playing) Playing;
};

// SDL_mixer, loaded on the first call; null when it can't be, with `error` saying what is missing
// (the same on every later call). Safe to call from several threads.
const SdlMixer* LoadSdlMixer(std::string& error);

}  // namespace engine
