#pragma once
// The SDL_ttf functions the fonts, text layout and text drawing call, looked up at the first font
// opened (in a window, loaded beside SDL's video start: see EarlyLibraries), so that SDL_ttf and
// its font libraries are not loaded and linked before the game's first line runs. The names drop
// "TTF_".
#include <SDL_ttf.h>

#include <string>

namespace engine {

struct SdlTtf {
    decltype(&::TTF_WasInit) WasInit;
    decltype(&::TTF_Init) Init;
    decltype(&::TTF_OpenFont) OpenFont;
    decltype(&::TTF_CloseFont) CloseFont;
    decltype(&::TTF_SizeUTF8) SizeUTF8;
    decltype(&::TTF_FontLineSkip) FontLineSkip;
    decltype(&::TTF_RenderUTF8_Blended) RenderUTF8_Blended;
};

// SDL_ttf, loaded on the first call; null when it can't be, with `error` saying what is missing
// (the same on every later call). Safe to call from several threads.
const SdlTtf* LoadSdlTtf(std::string& error);

}  // namespace engine
