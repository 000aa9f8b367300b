#pragma once
// Interface pictures. An Image has a picture, a colour and a fill amount (horizontal or radial
// fills); a RawImage shows a texture (a render texture) with a texture rectangle.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/scene/FieldCodec.h"

namespace engine {

class RenderTexture;

enum class FillMethod { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };

// Any drawn interface element: blocks clicks behind it when raycastTarget is set.
// Drawn with DrawColor(): its own colour times the tint a button or slider puts on it for
// its state (normal, highlighted, pressed, disabled), so game code setting `color` and the
// state tints never overwrite each other.
class Graphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget = true;
    Color stateTint = Color::White();  // set by the Selectable that targets this graphic

    Color DrawColor() const {
        return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b, color.a * stateTint.a};
    }
};

class Image : public Graphic {
  public:
    std::shared_ptr<Sprite> sprite;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    bool preserveAspect = false;
    // Always within [0, 1], whatever the scene data says.
    float FillAmount() const { return fillAmount > 1 ? 1 : (fillAmount > 0 ? fillAmount : 0); }
    void SetFillAmount(float f) { fillAmount = f > 1 ? 1 : (f > 0 ? f : 0); }
};

// The part of the texture shown, in texture fractions (beyond 0..1 repeats the texture).
struct UvRect {
    float x = 0, y = 0, width = 1, height = 1;
    static void Reflect(RecordBuilder<UvRect>& b) {
        b.Field("x", &UvRect::x)
            .Field("y", &UvRect::y)
            .Field("width", &UvRect::width)
            .Field("height", &UvRect::height);
    }
};

class RawImage : public Graphic {
  public:
    std::shared_ptr<Sprite> texture;               // a picture, or
    std::shared_ptr<RenderTexture> renderTexture;  // a render texture (video)
    UvRect uvRect;
};

}  // namespace engine
