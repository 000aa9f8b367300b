/*
 * Forwards a component's lifecycle and its pushes to Box2D through an opaque body handle. Enabling
 * asks the world's physics module for a body, and disabling or destroying gives it back. In
 * between, calls go straight to the body when the handle is set. Without one, impulses and torque
 * are saved up, velocity reads as zero and positions come from the transform.
 */
#include "engine/physics/RigidBody.h"

#include <box2d/box2d.h>

#include "engine/physics/PhysicsModule.h"
#include "engine/scene/Registry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RigidBody) {
    t.Field("bodyType", &RigidBody::bodyType)
        .Field("mass", &RigidBody::mass)
        .Field("gravityScale", &RigidBody::gravityScale)
        .Field("linearDamping", &RigidBody::linearDamping)
        .Field("angularDamping", &RigidBody::angularDamping)
        .Field("freezeRotation", &RigidBody::freezeRotation);
}

namespace {
b2Body* Native(const RigidBody& rb) {
    return static_cast<b2Body*>(rb.nativeBody);
}
PhysicsModule* ModuleOf(const Component& c) {
    return c.GetWorld().GetModule<PhysicsModule>();
}
}  // namespace

// A handle still set here means the module never took its record back, so the stray is counted for
// its next step to clear up.
RigidBody::~RigidBody() {
    if (nativeBody) PhysicsModule::NoteStrayRecord();
}

void RigidBody::Awake() {}

void RigidBody::OnEnable() {
    if (PhysicsModule* m = ModuleOf(*this)) m->AddBody(*this);
}

void RigidBody::OnDisable() {
    if (PhysicsModule* m = ModuleOf(*this)) m->RemoveBody(*this);
}

void RigidBody::OnDestroy() {
    if (PhysicsModule* m = ModuleOf(*this)) m->RemoveBody(*this);
}

// The true flag wakes a sleeping body, which would otherwise ignore the push. With no body, pushes
// add up: (1, 0) then (2, 0) leaves (3, 0) pending.
void RigidBody::AddForceImpulse(const Vec2& impulse) {
    if (b2Body* b = Native(*this))
        b->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
    else
        pendingImpulse_ += impulse;
}

void RigidBody::AddTorqueImpulse(float impulse) {
    if (b2Body* b = Native(*this))
        b->ApplyAngularImpulse(impulse, true);
    else
        pendingAngularImpulse_ += impulse;
}

void RigidBody::AddTorque(float torque) {
    // Box2D clears forces after every step, so this acts on the next step only.
    if (b2Body* b = Native(*this))
        b->ApplyTorque(torque, true);
    else
        pendingTorque_ += torque;
}

Vec2 RigidBody::Velocity() const {
    if (b2Body* b = Native(*this)) return {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
    return {0, 0};
}

// Unlike an impulse, a velocity set while there is no body is dropped, not kept for later.
void RigidBody::SetVelocity(const Vec2& v) {
    if (b2Body* b = Native(*this)) b->SetLinearVelocity({v.x, v.y});
}

float RigidBody::AngularVelocity() const {
    if (b2Body* b = Native(*this)) return b->GetAngularVelocity();
    return 0;
}

void RigidBody::SetAngularVelocity(float w) {
    if (b2Body* b = Native(*this)) b->SetAngularVelocity(w);
}

void RigidBody::MovePosition(const Vec2& position) {
    if (PhysicsModule* m = ModuleOf(*this)) {
        m->MoveBody(*this, position);
        return;
    }
    // Physics is 2D, so the entity's own z is read first and kept.
    Vec3 p = GetTransform().Position();
    GetTransform().SetPosition({position.x, position.y, p.z});
}

// The body's position wins over the transform, so a direct transform move may not show here until
// the next fixed step picks it up.
Vec2 RigidBody::Position() const {
    if (b2Body* b = Native(*this)) return {b->GetPosition().x, b->GetPosition().y};
    Vec3 p = GetTransform().Position();
    return {p.x, p.y};
}

}  // namespace engine
