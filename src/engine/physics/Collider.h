#pragma once
// Box and circle colliders, solid or trigger. Added at run time they take part from the next
// step; a removal takes effect at the end of the frame. Colliders on an entity without a body
// belong to a static body at the entity's placement. Sizes follow the entity's world scale.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class ColliderShape { Box, Circle };

class Collider : public Component {
public:
    ~Collider() override;
    // The swipe line makes a collider every frame and drops one: their storage is reused.
    static void* operator new(size_t size);
    static void operator delete(void* storage, size_t size);

    bool isTrigger = false;
    Vec2 offset{0, 0};  // in the entity's local space

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The entity that owns this collider (contact callbacks go to its components).
    Entity& Owner() const { return GetEntity(); }
    const std::string& Tag() const { return GetEntity().Tag(); }

    ColliderShape Shape() const { return shape_; }

    // Internal: the Box2D fixture (owned by the physics module, cleared when it goes).
    void* nativeFixture = nullptr;
    // Internal: the physics module's record of this collider while it takes part (cleared when
    // the record goes), so finding it costs no lookup.
    void* physicsRecord = nullptr;

protected:
    // Only a box or a circle is made.
    explicit Collider(ColliderShape shape) : shape_(shape) {}

private:
    ColliderShape shape_;
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    Vec2 size{1, 1};
};

class CircleCollider : public Collider {
public:
    CircleCollider() : Collider(ColliderShape::Circle) {}
    float radius = 0.5f;
};

}  // namespace engine
