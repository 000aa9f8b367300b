#include "engine/render/SdlTtf.h"

#include <memory>

#include "engine/core/SharedLibrary.h"

namespace engine {

namespace {

SdlTtf* Load(std::string& error) {
    auto t = std::make_unique<SdlTtf>();
    SharedLibrary lib("libSDL2_ttf-2.0.so.0");  // SDL 2's file names have held since 2.0.0
    lib.Bind("TTF_WasInit", t->WasInit);
    lib.Bind("TTF_Init", t->Init);
    lib.Bind("TTF_OpenFont", t->OpenFont);
    lib.Bind("TTF_CloseFont", t->CloseFont);
    lib.Bind("TTF_SizeUTF8", t->SizeUTF8);
    lib.Bind("TTF_FontLineSkip", t->FontLineSkip);
    lib.Bind("TTF_RenderUTF8_Blended", t->RenderUTF8_Blended);
    if (!lib.Ok()) {
        error = lib.Error();
        return nullptr;
    }
    return t.release();
}

const bool early = (RegisterEarlyLibrary([] {
                        std::string error;
                        LoadSdlTtf(error);
                    }),
                    true);

}  // namespace

const SdlTtf* LoadSdlTtf(std::string& error) {
    const SdlTtf* ttf = LoadOnce<SdlTtf, Load>(error);
    if (!ttf) error = "the font library couldn't be loaded: " + error;
    return ttf;
}

}  // namespace engine
