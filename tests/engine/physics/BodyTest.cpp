/*
 * Checks how rigid bodies, colliders and entity transforms move together, by stepping a small
 * world and comparing the outcome with physics worked out by hand. Most tests build entities in a
 * TestWorld, set forces or fields on the body, run frames, then read back the transform or the
 * body. Durations are given in frames, 60 to the second, while the physics advances in steps of
 * 0.02 s. The later tests follow the body count across scene changes, the fields known to the
 * registry, and Box2D on its own without the engine.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Registry.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {
// 50 fixed steps to the second at 60 frames a second.
constexpr int FramesPerSecond = 60;

// The radius is set after AddComponent has made the collider, so it counts from the next physics
// step. The depth in at.z lives in the transform alone, since Box2D is flat.
Entity& Ball(World& w, const std::string& name, Vec3 at, float radius = 0.5f) {
    Entity& e = w.CreateEntity(name);
    e.GetTransform().SetPosition(at);
    e.AddComponent<RigidBody>();
    e.AddComponent<CircleCollider>().radius = radius;
    return e;
}
}  // namespace

TEST(RigidBody, FallsUnderGravityKeepingItsDepth) {
    TestWorld tw;
    Entity& e = Ball(tw.world(), "Ball", {2, 0, 3});
    tw.Step(FramesPerSecond);
    // Box2D updates speed before position, so 50 steps add up to 9.81 · 0.02² · (1 + 2 + ... + 50)
    // = 9.81 · 0.0004 · 1275 ≈ 5.003, against 4.905 for exact free fall.
    Vec3 p = e.GetTransform().Position();
    // One second of free fall: 9.81 / 2 plus the half-step of the integrator.
    EXPECT_NEAR(p.y, -5.0f, 0.05f);
    EXPECT_FLOAT_EQ(p.x, 2);
    EXPECT_FLOAT_EQ(p.z, 3);
    EXPECT_NEAR(e.GetComponent<RigidBody>()->Velocity().y, -9.81f, 0.01f);
}

TEST(RigidBody, LaunchImpulseReachesTheSameHeightWhateverTheColliderSize) {
    // 13 on mass 1: 13² / (2 · 9.81) ≈ 8.6 high, because the mass is the body's, not the shape's.
    struct Case {
        const char* name;
        bool box;
        float size;
    };
    for (Case c : {Case{"small circle", false, 0.5f}, Case{"big box", true, 3.0f}}) {
        SCOPED_TRACE(c.name);
        TestWorld tw;
        CodeTemplate fruit("Fruit", [&](World& w, Entity* parent) -> Entity& {
            Entity& e = w.CreateEntity("Fruit", parent);
            e.AddComponent<RigidBody>().mass = 1;
            if (c.box)
                e.AddComponent<BoxCollider>().size = {c.size, c.size};
            else
                e.AddComponent<CircleCollider>().radius = c.size;
            return e;
        });
        Entity& e = tw->Instantiate(fruit, Vec3(0, 0, 0));
        // Were the mass taken from the shape, the 3 by 3 box at density 1 would weigh 9 and leave
        // at only 13 / 9 ≈ 1.4.
        e.GetComponent<RigidBody>()->AddForceImpulse({0, 13});
        float top = 0;
        // The climb takes 13 / 9.81 ≈ 1.3 s, so three seconds hold all of it. Stepping lowers the
        // peak to about 8.5, which the tolerance covers.
        for (int i = 0; i < 3 * FramesPerSecond; ++i) {
            tw.Step();
            top = std::max(top, e.GetTransform().Position().y);
        }
        EXPECT_NEAR(top, 8.6f, 0.2f);
    }
}

TEST(RigidBody, TorqueActsForOneStepLikeTheMatchingAngularImpulse) {
    TestWorld tw;
    // Gravity and damping are off so that nothing but the applied turn changes the spin, and the
    // two boxes stand 5 apart so that they never touch.
    auto spinner = [&](const char* name, float x) -> RigidBody& {
        Entity& e = tw->CreateEntity(name);
        e.GetTransform().SetPosition({x, 0, 0});
        auto& rb = e.AddComponent<RigidBody>();
        rb.gravityScale = 0;
        rb.angularDamping = 0;
        e.AddComponent<BoxCollider>().size = {1, 1};
        return rb;
    };
    RigidBody& torqued = spinner("Torqued", 0);
    RigidBody& kicked = spinner("Kicked", 5);
    torqued.AddTorque(20);
    kicked.AddTorqueImpulse(20 * Time::FixedDeltaTime);
    // A full second, so that a torque carried over into later steps would show as a far higher
    // spin than the impulse gives.
    tw.Step(FramesPerSecond);
    // A unit box of mass 1 has inertia 1/6: 0.4 / (1/6) = 2.4 rad/s, and no more afterwards.
    EXPECT_NEAR(kicked.AngularVelocity(), 2.4f, 1e-3f);
    EXPECT_NEAR(torqued.AngularVelocity(), kicked.AngularVelocity(), 1e-4f);
    // About 2.4 rad in the second, written to the entity's z rotation.
    float degrees = EulerZ(torqued.GetTransform().Rotation());
    // 2.4 rad is about 137.5 degrees, below 180, so the angle does not wrap. One step turns 0.048
    // rad ≈ 2.75 degrees, so a step more or less still passes.
    EXPECT_NEAR(degrees, 2.4f * 180 / 3.14159265f, 5.0f);
}

TEST(RigidBody, FrozenRotationAndDirectPlacement) {
    TestWorld tw;
    Entity& e = Ball(tw.world(), "Blade", {0, 0, 5});
    auto& rb = *e.GetComponent<RigidBody>();
    rb.bodyType = BodyType::Kinematic;
    rb.freezeRotation = true;
    rb.AddTorqueImpulse(5);
    for (int i = 0; i < 10; ++i) {
        // A frame of 1/60 s is shorter than a step, so some frames run none, the first among them.
        // The entity must stand exactly at the target even then.
        rb.MovePosition({float(i), 1});
        tw.Step();
        EXPECT_EQ(e.GetTransform().Position(), Vec3(float(i), 1, 5));
    }
    EXPECT_FLOAT_EQ(EulerZ(e.GetTransform().Rotation()), 0);
    // Moving the entity itself moves the body as well.
    rb.bodyType = BodyType::Dynamic;
    e.GetTransform().SetPosition({-3, 4, 5});
    tw.Step();
    EXPECT_NEAR(rb.Position().x, -3, 1e-4f);
    // The body is dynamic again, so gravity may act for one step: 9.81 · 0.02² ≈ 0.004 down,
    // inside the tolerance.
    EXPECT_NEAR(rb.Position().y, 4, 0.01f);
}

TEST(RigidBody, TornDownWithTheSceneAndWithTheWorld) {
    TestWorld tw;
    tw.LoadCodeScene("A", [](World& w) {
        for (int i = 0; i < 5; ++i) Ball(w, "Ball", {float(i), 0, 0});
        w.CreateEntity("Ground").AddComponent<BoxCollider>().size = {20, 1};
    });
    tw.Step(30);
    auto* physics = tw->GetModule<PhysicsModule>();
    ASSERT_NE(physics, nullptr);
    // Five balls and the ground, whose collider has no RigidBody and so gets a static body of its
    // own.
    EXPECT_EQ(physics->BodyCount(), 6u);
    tw.LoadCodeScene("B", [](World& w) { Ball(w, "Other", {0, 0, 0}); });
    EXPECT_EQ(physics->BodyCount(), 1u);
    // The engine's count and Box2D's must agree, or a body of the first scene would live on
    // unseen.
    EXPECT_EQ(physics->NativeWorld().GetBodyCount(), 1);
    tw.Step(5);
    // The world goes with a live body: no callbacks into freed physics (checked under ASan in CI).
}

TEST(RigidBody, SceneFieldsAreRegistered) {
    const TypeInfo* rb = Registry::Find("RigidBody");
    ASSERT_NE(rb, nullptr);
    for (const char* f :
         {"bodyType", "mass", "gravityScale", "linearDamping", "angularDamping", "freezeRotation"})
        EXPECT_NE(rb->FindField(f), nullptr) << f;
    const TypeInfo* base = Registry::Find("Collider");
    ASSERT_NE(base, nullptr);
    // The base type can be looked up and inherited from, but has nothing to create an instance
    // with.
    EXPECT_FALSE(base->create);
    for (const char* type : {"BoxCollider", "CircleCollider"}) {
        const TypeInfo* t = Registry::Find(type);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->IsA("Collider"));
        EXPECT_NE(t->FindField("isTrigger"), nullptr);
        EXPECT_NE(t->FindField("offset"), nullptr);
    }
    EXPECT_NE(Registry::Find("BoxCollider")->FindField("size"), nullptr);
    EXPECT_NE(Registry::Find("CircleCollider")->FindField("radius"), nullptr);
}

TEST(RigidBody, BoxTwoDReadsNoClockInItsSteps) {
    // The game links a timer that reads no clock in place of Box2D's (a step of many bodies
    // would otherwise time each of them); its profile stays at zero.
    b2World world({0, -9.81f});
    b2CircleShape circle;
    circle.m_radius = 0.25f;
    for (int i = 0; i < 2000; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        // 50 columns by 40 rows, one unit apart with radius 0.25, so the circles fall together
        // without touching.
        def.position.Set(static_cast<float>(i % 50), static_cast<float>(i / 50));
        world.CreateBody(&def)->CreateFixture(&circle, 1);
    }
    for (int i = 0; i < 20; ++i) world.Step(Time::FixedDeltaTime, 8, 3);
    EXPECT_EQ(world.GetProfile().step, 0.0f);
    EXPECT_EQ(world.GetProfile().solve, 0.0f);
}
