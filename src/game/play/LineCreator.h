#pragma once
// The swipe line: while the pointer is held, a trail of at most five points, each with a small box
// collider on this object, follows it. The object is tagged "Line" and sits at the world origin
// with scale 1 and no rotation (the colliders' offsets are world points).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/Registry.h"

namespace engine {
class LineRenderer;
}

namespace game {

class LineCreator : public engine::Component {
  public:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(engine::Collider& other) override;

    // Appends the pointer's world position as the newest point with its collider; keeps five.
    void AddVertex();
    // Empties the line and destroys every box collider on the object.
    void RemoveVertices();

    bool MouseDown() const { return mouseDown; }

  private:
    bool mouseDown = false;
    engine::Ref<engine::LineRenderer> line;
    int32_t maxDotsOfLine = 5;
    bool isAndroid = false;
    bool reportedNoCamera = false;
};

}  // namespace game
