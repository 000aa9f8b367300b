/*
 * Scales a world picture once, at start, to the size of the camera's view. It compares the
 * screen's far corner in world units with the picture's bounds. If the picture, the camera or a
 * usable size is missing, the scale stays as it was.
 */
#include "game/presentation/ScaleBackground.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Registry.h"

namespace game {

ENGINE_REGISTER_COMPONENT(ScaleBackground) {
    t.Field("isAspectRatio", &ScaleBackground::isAspectRatio);
}

void ScaleBackground::Start() {
    auto* picture = GetComponent<engine::SpriteRenderer>();
    if (!picture) return (void)error_.Report(*this, "ScaleBackground", "no world picture to fit");
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return (void)error_.Report(*this, "ScaleBackground", "no main camera");
    const engine::Vec3 corner = camera->ScreenToWorldPoint(
        {static_cast<float>(engine::Input::ScreenWidth()), static_cast<float>(engine::Input::ScreenHeight()), 0});
    const engine::Vec2 bounds = picture->BoundsSize();
    // Both sizes are divisors below.
    if (bounds.x == 0 || bounds.y == 0)
        return (void)error_.Report(*this, "ScaleBackground", "the picture has no size");
    // The corner is half the view away from the origin, hence the 2: corner 8 and width 4 give
    // scale 4.
    float sx = 2 * corner.x / bounds.x;
    float sy = 2 * corner.y / bounds.y;
    // Scales of 4 and 2.5 both become 4.
    if (isAspectRatio) sx = sy = std::max(sx, sy);
    GetTransform().SetLocalScale({sx, sy, 1});
}

}  // namespace game
