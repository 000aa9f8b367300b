#pragma once
// Small helpers for interface pictures: fitting a picture box to the picture about to go in it.
#include <memory>

#include "engine/core/Math.h"

namespace engine {
class Image;
class Sprite;
class UiRect;
}  // namespace engine

namespace game {

class Extension {
  public:
    Extension() = delete;

    // Resizes the box so the picture keeps its aspect ratio: the side along the picture's longer
    // side keeps its length (the height for a square picture) and the other side follows. It only
    // changes the box's size; the caller puts the picture in. The box is never restored, so each
    // fit starts from what the previous one left. A missing picture is logged and changes nothing.
    static void ResizeWhileMaintainAspectRatio(engine::UiRect& image,
                                               const std::shared_ptr<engine::Sprite>& sprite);
    // The same on the picture's own rectangle.
    static void ResizeWhileMaintainAspectRatio(engine::Image& image,
                                               const std::shared_ptr<engine::Sprite>& sprite);

    // A uniform float between vector2.x and vector2.y, both ends included.
    static float GetRandomValue(engine::Vec2 vector2);
};

}  // namespace game
