#pragma once
// A 2D body on Box2D. Its entity's transform and the body are kept in step both ways
// (the physics module writes the transform after each step and picks up direct moves).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };

class RigidBody : public Component {
public:
    ~RigidBody() override;
    // Designer fields.
    BodyType bodyType = BodyType::Dynamic;
    float mass = 1.0f;  // set directly; inertia follows the colliders
    float gravityScale = 1.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    bool freezeRotation = false;

    void AddForceImpulse(const Vec2& impulse);  // linear impulse at the centre of mass
    void AddTorqueImpulse(float impulse);       // angular impulse
    void AddTorque(float torque);               // continuous: applied for the next step only
    Vec2 Velocity() const;
    void SetVelocity(const Vec2& v);
    float AngularVelocity() const;
    void SetAngularVelocity(float w);
    // Places the body directly (not moved by physics).
    void MovePosition(const Vec2& position);
    Vec2 Position() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Internal: the Box2D body (owned by the physics module, cleared when it goes).
    void* nativeBody = nullptr;

private:
    friend class PhysicsModule;
    // Pushes asked for while the body does not exist yet; applied when it is made.
    Vec2 pendingImpulse_{0, 0};
    float pendingAngularImpulse_ = 0;
    float pendingTorque_ = 0;
};

}  // namespace engine
