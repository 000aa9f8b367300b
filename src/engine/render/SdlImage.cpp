/*
 * Looks up the SDL_image functions at run time: LoadSdlImage goes through LoadOnce to Load, which
 * names the library and has Bind fill the table.
 */
#include "engine/render/SdlImage.h"

#include "engine/core/SharedLibrary.h"

namespace engine {

namespace {

void Bind(SharedLibrary& library, SdlImage& table) {
    library.Bind("IMG_Init", table.Init);
    library.Bind("IMG_Load", table.Load);
    library.Bind("IMG_SavePNG_RW", table.SavePNG_RW);
}

SdlImage* Load(std::string& error) {
    // SDL 2's file names have held since 2.0.0
    return BindTable<SdlImage, Bind>("libSDL2_image-2.0.so.0", error);
}

const bool early = RegisterEarlyLibrary<SdlImage, LoadSdlImage>();

}  // namespace

const SdlImage* LoadSdlImage(std::string& error) {
    const SdlImage* image = LoadOnce<SdlImage, Load>(error);
    // Puts the general failure in front of the detail already in error.
    if (!image) error = "the picture library couldn't be loaded: " + error;
    return image;
}

}  // namespace engine
