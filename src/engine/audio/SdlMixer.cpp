/*
 * Fills a table of SDL_mixer function pointers at run time: LoadSdlMixer goes through LoadOnce to
 * Load, which hands BindTable the library's file name and Bind.
 */
#include "engine/audio/SdlMixer.h"

#include "engine/core/SharedLibrary.h"

namespace engine {

namespace {

// Lookup goes by the quoted name, so the compiler can't catch a string paired with the wrong
// member.
void Bind(SharedLibrary& library, SdlMixer& table) {
    library.Bind("Mix_Init", table.Init);
    library.Bind("Mix_OpenAudio", table.OpenAudio);
    library.Bind("Mix_QuerySpec", table.QuerySpec);
    library.Bind("Mix_AllocateChannels", table.AllocateChannels);
    library.Bind("Mix_LoadWAV_RW", table.LoadWAV_RW);
    library.Bind("Mix_QuickLoad_RAW", table.QuickLoad_RAW);
    library.Bind("Mix_FreeChunk", table.FreeChunk);
    library.Bind("Mix_PlayChannel", table.PlayChannel);
    library.Bind("Mix_HaltChannel", table.HaltChannel);
    library.Bind("Mix_Pause", table.Pause);
    library.Bind("Mix_Resume", table.Resume);
    library.Bind("Mix_Volume", table.Volume);
    library.Bind("Mix_Playing", table.Playing);
}

SdlMixer* Load(std::string& error) {
    // SDL 2's file names have held since 2.0.0
    return BindTable<SdlMixer, Bind>("libSDL2_mixer-2.0.so.0", error);
}

// Initialized before main; the flag exists to make the registration call happen.
const bool early = RegisterEarlyLibrary<SdlMixer, LoadSdlMixer>();

}  // namespace

const SdlMixer* LoadSdlMixer(std::string& error) {
    const SdlMixer* mixer = LoadOnce<SdlMixer, Load>(error);
    // Keeps the detail LoadOnce left in `error` behind the prefix.
    if (!mixer) error = "the sound library couldn't be loaded: " + error;
    return mixer;
}

}  // namespace engine
