#pragma once
// Lays text out in lines: hard breaks at "\n", word wrapping at a width, and runs of one
// colour (from markup) kept apart so each can be tinted. Measured with the font at a pixel size.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

struct TextRun {
    std::string text;
    Color color;
};

struct TextLayout {
    struct Segment {
        std::string text;
        Color color;
        int x = 0;  // from the line's left edge, pixels
    };
    struct Line {
        std::vector<Segment> segments;
        int width = 0;
    };
    std::vector<Line> lines;
    int lineHeight = 0;
    int Height() const { return static_cast<int>(lines.size()) * lineHeight; }
};

// `wrapWidth` <= 0 wraps nothing. A word wider than the width stays whole on its own line.
TextLayout LayOutText(const Font& font, int pixelSize, const std::vector<TextRun>& runs, int wrapWidth);

}  // namespace engine
