/*
 * Looks up the SDL_ttf functions at run time: LoadSdlTtf goes through LoadOnce to Load, which
 * names the library and has Bind fill the table.
 */
#include "engine/render/SdlTtf.h"

#include "engine/core/SharedLibrary.h"

namespace engine {

namespace {

// A function added to SdlTtf needs its line here too; the strings are the full exported names,
// with the prefix the fields drop.
void Bind(SharedLibrary& library, SdlTtf& table) {
    library.Bind("TTF_WasInit", table.WasInit);
    library.Bind("TTF_Init", table.Init);
    library.Bind("TTF_OpenFont", table.OpenFont);
    library.Bind("TTF_CloseFont", table.CloseFont);
    library.Bind("TTF_SizeUTF8", table.SizeUTF8);
    library.Bind("TTF_FontLineSkip", table.FontLineSkip);
    library.Bind("TTF_RenderUTF8_Blended", table.RenderUTF8_Blended);
}

SdlTtf* Load(std::string& error) {
    // SDL 2's file names have held since 2.0.0
    return BindTable<SdlTtf, Bind>("libSDL2_ttf-2.0.so.0", error);
}

const bool early = RegisterEarlyLibrary<SdlTtf, LoadSdlTtf>();

}  // namespace

const SdlTtf* LoadSdlTtf(std::string& error) {
    const SdlTtf* ttf = LoadOnce<SdlTtf, Load>(error);
    if (!ttf) error = "the font library couldn't be loaded: " + error;
    return ttf;
}

}  // namespace engine
