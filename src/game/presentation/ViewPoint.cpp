/*
 * Computes the camera's view size in world units and scales the picture's own size up or down to
 * it, each axis by itself.
 */
#include "game/presentation/ViewPoint.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Registry.h"

namespace game {

ENGINE_REGISTER_COMPONENT(ViewPoint) {
    t.Action("Resize", &ViewPoint::Resize);
}

void ViewPoint::Resize() {
    auto* picture = GetComponent<engine::SpriteRenderer>();
    if (!picture) return;
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return (void)error_.Report(*this, "ViewPoint", "no main camera");
    // Measuring at scale 1 keeps an earlier Resize from affecting the result.
    GetTransform().SetLocalScale({1, 1, 1});
    const engine::Vec2 own = picture->DrawnSize();
    if (own.x == 0 || own.y == 0) return (void)error_.Report(*this, "ViewPoint", "the picture has no size");
    // With orthographicSize 5 on a 1920 by 1080 screen the view is 10 high and about 17.8 wide.
    const float height = 2 * camera->orthographicSize;
    const float width = height / static_cast<float>(engine::Input::ScreenHeight()) *
                        static_cast<float>(engine::Input::ScreenWidth());
    GetTransform().SetLocalScale({width / own.x, height / own.y, 1});
}

}  // namespace game
