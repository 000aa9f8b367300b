#include "engine/audio/SdlMixer.h"

#include <memory>

#include "engine/core/SharedLibrary.h"

namespace engine {

namespace {

SdlMixer* Load(std::string& error) {
    auto m = std::make_unique<SdlMixer>();
    SharedLibrary lib("libSDL2_mixer-2.0.so.0");  // SDL 2's file names have held since 2.0.0
    lib.Bind("Mix_Init", m->Init);
    lib.Bind("Mix_OpenAudio", m->OpenAudio);
    lib.Bind("Mix_QuerySpec", m->QuerySpec);
    lib.Bind("Mix_AllocateChannels", m->AllocateChannels);
    lib.Bind("Mix_LoadWAV_RW", m->LoadWAV_RW);
    lib.Bind("Mix_QuickLoad_RAW", m->QuickLoad_RAW);
    lib.Bind("Mix_FreeChunk", m->FreeChunk);
    lib.Bind("Mix_PlayChannel", m->PlayChannel);
    lib.Bind("Mix_HaltChannel", m->HaltChannel);
    lib.Bind("Mix_Pause", m->Pause);
    lib.Bind("Mix_Resume", m->Resume);
    lib.Bind("Mix_Volume", m->Volume);
    lib.Bind("Mix_Playing", m->Playing);
    if (!lib.Ok()) {
        error = lib.Error();
        return nullptr;
    }
    return m.release();
}

const bool early = (RegisterEarlyLibrary([] {
                        std::string error;
                        LoadSdlMixer(error);
                    }),
                    true);

}  // namespace

const SdlMixer* LoadSdlMixer(std::string& error) {
    const SdlMixer* mixer = LoadOnce<SdlMixer, Load>(error);
    if (!mixer) error = "the sound library couldn't be loaded: " + error;
    return mixer;
}

}  // namespace engine
