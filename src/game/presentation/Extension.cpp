/*
 * Fits a rectangle to a sprite's proportions and draws random values from a range held in a
 * vector. The Image overload finds the rectangle on the picture's own entity and passes it to the
 * UiRect overload, which does the sizing. Missing links are logged and leave the size unchanged.
 */
#include "game/presentation/Extension.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

namespace game {

namespace {
constexpr const char* kNoSprite = "You forgot to add a sprite to the item.";
}

void Extension::ResizeWhileMaintainAspectRatio(engine::UiRect& image,
                                               const std::shared_ptr<engine::Sprite>& sprite) {
    if (!sprite) {
        engine::Log::Error(kNoSprite);
        return;
    }
    const float w = static_cast<float>(sprite->width);
    const float h = static_cast<float>(sprite->height);
    const engine::Vec2 box = image.sizeDelta;
    // The box follows the picture's longer side; a square picture keeps the box's height.
    const float s = w > h ? box.x / w : box.y / h;
    // One factor scales both sides: in a 200 by 100 box, a 400 by 100 picture gives s = 0.5 and a
    // size of 200 by 50.
    image.sizeDelta = engine::Vec2(w * s, s * h);
}

void Extension::ResizeWhileMaintainAspectRatio(engine::Image& image,
                                               const std::shared_ptr<engine::Sprite>& sprite) {
    if (!sprite) {
        engine::Log::Error(kNoSprite);
        return;
    }
    auto* rect = image.GetComponent<engine::UiRect>();
    if (!rect) {
        engine::Log::Error("picture \"" + image.GetEntity().Path() + "\" has no interface rectangle to fit");
        return;
    }
    ResizeWhileMaintainAspectRatio(*rect, sprite);
}

// x is passed as the first bound and y as the second.
float Extension::GetRandomValue(engine::Vec2 vector2) {
    return engine::Random::Range(vector2.x, vector2.y);
}

}  // namespace game
