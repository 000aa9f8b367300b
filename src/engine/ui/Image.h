#pragma once
// Interface pictures. An Image has a picture, a colour and a fill amount (horizontal or radial
// fills); a RawImage shows a texture (a render texture) with a texture rectangle.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {

class RenderTexture;

enum class FillMethod { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };

// Any drawn interface element: blocks clicks behind it when raycastTarget is set.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
};

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    bool preserveAspect = false;
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float f) { fillAmount = f < 0 ? 0 : (f > 1 ? 1 : f); }
};

struct UvRect {
    float x = 0, y = 0, width = 1, height = 1;
};

class RawImage : public Graphic {
public:
    std::shared_ptr<Sprite> texture;               // a picture, or
    std::shared_ptr<RenderTexture> renderTexture;  // a render texture (video)
    UvRect uvRect;
};

}  // namespace engine
