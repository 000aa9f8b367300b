/*
 * Turns the held pointer into a short trail of line points with matching box colliders. Update
 * reads touches on Android and the mouse button elsewhere, then calls AddVertex on each held frame
 * and RemoveVertices once the pointer is up. AddVertex needs the renderer that Start looked up.
 */
#include "game/play/LineCreator.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"

namespace game {

using engine::Input;

ENGINE_REGISTER_COMPONENT(LineCreator) {
    t.Action("AddVertex", &LineCreator::AddVertex);
    t.Action("RemoveVertices", &LineCreator::RemoveVertices);
}

void LineCreator::Awake() {
    isAndroid = Input::Platform() == engine::RuntimePlatform::Android;
}

void LineCreator::Start() {
    line = GetComponent<engine::LineRenderer>();
}

void LineCreator::Update() {
    if (isAndroid) {
        if (Input::TouchCount() > 0)
            AddVertex();
        else
            RemoveVertices();
        return;
    }
    // The release frame adds one last point and then clears the line.
    if (Input::GetMouseButtonDown(0)) {
        mouseDown = true;
        // The press frame adds one point, since the held branch is skipped. Later frames add one
        // each even if the pointer rests, so five still frames gather the whole trail in one spot.
        AddVertex();
    } else if (mouseDown) {
        AddVertex();
    }
    if (Input::GetMouseButtonUp(0)) {
        mouseDown = false;
        RemoveVertices();
    }
}

void LineCreator::AddVertex() {
    auto* camera = engine::Camera::Main();
    if (!camera || !line) {
        // The flag is never reset, so the error appears once per component instead of every held
        // frame.
        if (!reportedNoCamera)
            engine::Log::Error("LineCreator on \"" + GetEntity().Path() +
                               "\" needs a main camera and a line renderer on its object");
        reportedNoCamera = true;
        return;
    }
    const engine::Vec2 pointer = Input::MousePosition();
    const engine::Vec3 p = camera->ScreenToWorldPoint(engine::Vec3(pointer.x, pointer.y, 0));
    line->points.push_back(p);

    GetEntity().AddComponentWith<engine::BoxCollider>([&](engine::BoxCollider& collider) {
        collider.size = {0.1f, 0.1f};
        collider.offset = {p.x, p.y};
    });

    // A sixth point makes the count 6, so index 0 is erased to return to 5. The collider removed
    // must also be the oldest, which relies on GetComponent finding the earliest added one first.
    if (line->PositionCount() > maxDotsOfLine) {
        line->points.erase(line->points.begin());
        GetWorld().Destroy(GetComponent<engine::BoxCollider>());
    }
}

void LineCreator::RemoveVertices() {
    if (line) line->SetPositionCount(0);
    for (auto* collider : GetEntity().GetComponents<engine::BoxCollider>()) GetWorld().Destroy(collider);
}

void LineCreator::OnCollisionEnter(engine::Collider& other) {
    // A bomb with a solid collider just disappears on the line; trigger bombs explode by themselves.
    if (other.Owner().CompareTag("Bomb")) GetWorld().Destroy(&other.Owner());
}

}  // namespace game
