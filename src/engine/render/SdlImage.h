#pragma once
// The SDL_image functions the pictures and the screenshot call, looked up at the first picture
// decoded (in a window, loaded beside SDL's video start: see EarlyLibraries). Linked into the game,
// SDL_image and the formats it pulls in (TIFF, WebP, JPEG and theirs; the game's pictures are
// PNG) would be loaded and linked before the game's first line runs. The names drop "IMG_".
#include <SDL_image.h>

#include <string>

namespace engine {

struct SdlImage {
    decltype(&::IMG_Init) Init;
    decltype(&::IMG_Load) Load;
    decltype(&::IMG_SavePNG_RW) SavePNG_RW;
};

// SDL_image, loaded on the first call; null when it can't be, with `error` saying what is missing
// (the same on every later call). Safe to call from several threads.
const SdlImage* LoadSdlImage(std::string& error);

}  // namespace engine
