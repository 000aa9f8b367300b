#pragma once
// Draws a picture in the world, centred on the entity. Order: sorting layer, then order in
// layer, then creation order (z is ignored).
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Component {
  public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    int sortingLayer = 0;
    int orderInLayer = 0;
    // When non-zero, the picture is stretched to this size (world units) instead of its own.
    Vec2 drawnSize{0, 0};

    // The picture's own size in world units: drawnSize when set, else the picture's size.
    Vec2 DrawnSize() const;
    // World size as drawn (with the entity's scale).
    Vec2 BoundsSize() const;
};

}  // namespace engine
