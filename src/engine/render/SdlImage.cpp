#include "engine/render/SdlImage.h"

#include <memory>

#include "engine/core/SharedLibrary.h"

namespace engine {

namespace {

SdlImage* Load(std::string& error) {
    auto i = std::make_unique<SdlImage>();
    SharedLibrary lib("libSDL2_image-2.0.so.0");  // SDL 2's file names have held since 2.0.0
    lib.Bind("IMG_Init", i->Init);
    lib.Bind("IMG_Load", i->Load);
    lib.Bind("IMG_SavePNG_RW", i->SavePNG_RW);
    if (!lib.Ok()) {
        error = lib.Error();
        return nullptr;
    }
    return i.release();
}

const bool early = (RegisterEarlyLibrary([] {
                        std::string error;
                        LoadSdlImage(error);
                    }),
                    true);

}  // namespace

const SdlImage* LoadSdlImage(std::string& error) {
    const SdlImage* image = LoadOnce<SdlImage, Load>(error);
    if (!image) error = "the picture library couldn't be loaded: " + error;
    return image;
}

}  // namespace engine
