#pragma once
// Text drawn in the world (floating score texts), centred vertically on the entity; the
// alignment says which side of the text the entity marks. Lines break at "\n".
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

class TextMesh : public Component {
  public:
    std::string text;
    std::shared_ptr<Font> font;  // DejaVu Sans when empty
    float characterSize = 0.1f;  // world units per font pixel
    int fontSize = 48;
    Color color = Color::White();
    TextAlignment alignment = TextAlignment::Center;
    int sortingLayer = 0;
    int orderInLayer = 10;
    // An outline keeps the text readable over any background; its width is in pixels of the
    // font size (0: none).
    Color outlineColor = Color(0, 0, 0, 0.85f);
    float outlineWidth = 0;
};

}  // namespace engine
