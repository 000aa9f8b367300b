/*
 * Finds the main camera and converts between screen pixels and world points, using the current
 * screen size and the camera's transform, so a result holds only until either changes.
 */
#include "engine/render/Camera.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/Registry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera) {
    t.Field("orthographicSize", &Camera::orthographicSize).Field("backgroundColor", &Camera::backgroundColor);
}

// Scans the entities on each call and returns null without a world or a match.
Camera* Camera::Main() {
    World* w = World::TryCurrent();
    if (!w) return nullptr;
    for (auto& e : w->Entities()) {
        if (!e->CompareTag("MainCamera") || !e->ActiveInHierarchy() || e->IsBeingDestroyed()) continue;
        for (Camera* c : e->GetComponents<Camera>())
            if (c->Enabled()) return c;
    }
    return nullptr;
}

float Camera::Aspect() const {
    return static_cast<float>(Input::ScreenWidth()) / static_cast<float>(Input::ScreenHeight());
}

// The view is centred on the camera: the screen's height spans twice the orthographic size,
// its width that times the aspect; depth runs along the camera's forward axis (+z).
Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    float w = static_cast<float>(Input::ScreenWidth());
    float h = static_cast<float>(Input::ScreenHeight());
    // With size 5 on a 1920 by 1080 screen, the top-right pixel corner (1920, 1080) gives about
    // (8.89, 5) before the camera's rotation and position are added.
    Vec3 local((screen.x / w - 0.5f) * 2 * orthographicSize * Aspect(),
               (screen.y / h - 0.5f) * 2 * orthographicSize, screen.z);
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * local;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    float w = static_cast<float>(Input::ScreenWidth());
    float h = static_cast<float>(Input::ScreenHeight());
    const Transform& t = GetTransform();
    Vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());
    // A zero size would divide by zero below.
    float halfH = orthographicSize != 0 ? orthographicSize : 1e-6f;
    return {(local.x / (2 * halfH * Aspect()) + 0.5f) * w, (local.y / (2 * halfH) + 0.5f) * h, local.z};
}

}  // namespace engine
