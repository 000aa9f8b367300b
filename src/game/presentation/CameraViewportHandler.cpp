/*
 * Fits an orthographic camera to a wanted world size once, in Awake, then derives the view's edges
 * and anchor points from the result. Later camera moves or aspect changes do not update them.
 */
#include "game/presentation/CameraViewportHandler.h"

#include "engine/core/World.h"
#include "engine/scene/Registry.h"

namespace game {

ENGINE_REGISTER_COMPONENT(CameraViewportHandler) {
    t.Field("UnitsSize", &CameraViewportHandler::UnitsSize);
    t.Field("constraint", &CameraViewportHandler::constraint);
}

namespace {
// Instance is static and outlives a run, so a reset hook clears it; the comma expression yields
// true only to give the registration a variable to initialise.
[[maybe_unused]] const bool kReset =
    (engine::RegisterRunReset([] { CameraViewportHandler::Instance.Reset(); }), true);
}

void CameraViewportHandler::Awake() {
    camera = GetComponent<engine::Camera>();
    // Without a camera there is nothing to fit or anchor to: AnchorObjects keep waiting.
    if (!camera) return (void)error_.Report(*this, "CameraViewportHandler", "no camera on its object");
    Instance = this;
    const float aspect = camera->Aspect();
    // orthographicSize is half the height: 10 units at aspect 2 give 2.5 for Landscape (view 10 by
    // 5) and 5 for Portrait (view 20 by 10).
    camera->orthographicSize = constraint == Constraint::Landscape ? UnitsSize / aspect / 2 : UnitsSize / 2;
    height_ = 2 * camera->orthographicSize;
    width_ = height_ * aspect;
    const engine::Vec3 p = GetTransform().Position();
    const float left = p.x - width_ / 2, right = p.x + width_ / 2;
    const float bottom = p.y - height_ / 2, top = p.y + height_ / 2;
    bottomLeft_ = {left, bottom, 0};
    bottomCenter_ = {p.x, bottom, 0};
    bottomRight_ = {right, bottom, 0};
    middleLeft_ = {left, p.y, 0};
    middleCenter_ = {p.x, p.y, 0};
    middleRight_ = {right, p.y, 0};
    topLeft_ = {left, top, 0};
    topCenter_ = {p.x, top, 0};
    topRight_ = {right, top, 0};
}

}  // namespace game
