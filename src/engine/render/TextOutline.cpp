/*
 * Outlines a text quad by drawing its texture eight more times, each copy moved equally far in
 * another direction. The caller must draw the text itself afterwards for it to land on top.
 */
#include "engine/render/TextOutline.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"

namespace engine {

void DrawTextOutline(Renderer& renderer, SDL_Texture* texture, const Vec2 corners[4], const Vec2 uv[4],
                     const TextOutline& outline, float textAlpha, int fontPixels, int fontSize) {
    // A zero fontSize must stop here, as the width is divided by it. Width 2 at fontSize 48, drawn
    // at 96 pixels, reaches 4 pixels.
    if (!texture || outline.width <= 0 || fontSize <= 0) return;
    // The width follows the text's drawn size; at least a pixel so that small text keeps it.
    const float reach = std::max(1.0f, outline.width * static_cast<float>(fontPixels) / static_cast<float>(fontSize));
    Color color = outline.color;
    color.a *= textAlpha;
    if (color.a <= 0) return;
    // Half the square root of 2, so diagonal shifts are as long as straight ones.
    constexpr float kDiagonal = 0.70710678f;
    const Vec2 directions[8] = {{1, 0},          {-1, 0},         {0, 1},          {0, -1},
                                {kDiagonal, kDiagonal}, {-kDiagonal, kDiagonal}, {kDiagonal, -kDiagonal}, {-kDiagonal, -kDiagonal}};
    for (const Vec2& d : directions) {
        Vec2 shifted[4];
        for (int i = 0; i < 4; ++i) shifted[i] = corners[i] + d * reach;
        renderer.Quad(texture, shifted, uv, color);
    }
}

}  // namespace engine
