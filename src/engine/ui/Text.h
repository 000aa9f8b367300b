#pragma once
// An interface text label: font, size, colour, alignment, line breaks, wrapping and
// <color=...>...</color> markup.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace engine {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
  public:
    Text() { raycastTarget = false; }
    std::string text;
    std::shared_ptr<Font> font;  // DejaVu Sans when empty
    int fontSize = 36;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool richText = true;
    // An outline keeps the label readable over any background; its width is in pixels of the
    // font size (0: none).
    Color outlineColor = Color(0, 0, 0, 0.85f);
    float outlineWidth = 0;

    const std::string& GetText() const { return text; }
    void SetText(std::string t) { text = std::move(t); }

    struct Run {
        std::string text;
        Color color;
    };
    // The font size in screen pixels at a canvas scale, and the width lines wrap at for a
    // rectangle `width` reference pixels wide (0: no wrapping), as the label is drawn.
    int PixelSize(float canvasScale) const;
    int WrapWidth(float width, float canvasScale) const;
    // The shown text without its markup.
    std::string ShownText() const;

    // Splits `text` into runs of one colour ("<color=red>" names or "#RRGGBB(AA)"); unknown or
    // unbalanced tags are shown as written.
    static std::vector<Run> ParseMarkup(const std::string& text, const Color& base);
};

}  // namespace engine
