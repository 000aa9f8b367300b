/*
 * Exposes the sprite component's fields by name and works out the picture's size in the world,
 * before and after the transform's scale.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/scene/Registry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SpriteRenderer) {
    t.Field("sprite", &SpriteRenderer::sprite);
    t.Field("color", &SpriteRenderer::color);
    t.Field("flipX", &SpriteRenderer::flipX);
    t.Field("flipY", &SpriteRenderer::flipY);
    t.Field("sortingLayer", &SpriteRenderer::sortingLayer);
    t.Field("orderInLayer", &SpriteRenderer::orderInLayer);
    t.Field("drawnSize", &SpriteRenderer::drawnSize);
}

Vec2 SpriteRenderer::DrawnSize() const {
    // One nonzero side is enough to take drawnSize whole: (3, 0) is returned as it is, with no
    // height filled in from the picture.
    if (drawnSize.x != 0 || drawnSize.y != 0) return drawnSize;
    return sprite ? sprite->WorldSize() : Vec2(0, 0);
}

Vec2 SpriteRenderer::BoundsSize() const {
    Vec3 s = GetTransform().LossyScale();
    Vec2 size = DrawnSize();
    // Negative scale mirrors but can't give a negative size: 2 wide at scale -3 is 6.
    return {std::fabs(size.x * s.x), std::fabs(size.y * s.y)};
}

}  // namespace engine
