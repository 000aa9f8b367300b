#pragma once
// An outline around drawn text, so that a label stays readable over any background: the
// glyphs are drawn again in the outline colour, shifted in eight directions, under the text.
#include "engine/core/Math.h"

struct SDL_Texture;

namespace engine {

class Renderer;

struct TextOutline {
    Color color = Color(0, 0, 0, 0.85f);
    float width = 0;  // in pixels of the font size (0: no outline)
};

// Draws the outline of one text quad (corners in screen pixels) whose font is drawn at
// `fontPixels` for a text of `fontSize`; the outline's opacity follows the text's.
void DrawTextOutline(Renderer& renderer, SDL_Texture* texture, const Vec2 corners[4], const Vec2 uv[4],
                     const TextOutline& outline, float textAlpha, int fontPixels, int fontSize);

}  // namespace engine
