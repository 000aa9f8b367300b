// 1 000 falling balls on a floor for 600 steps, through the engine's physics and in plain
// Box2D in the same run; the counter "overhead" is engine time / plain time for the steps.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace {
// Drops the same grid of balls on the same floor in two worlds and compares only the time spent
// stepping. RunEngine and RunBox2D each build a fresh world, start the clock once the last body is
// in and return seconds. Slot, Radius, Bodies and Steps serve both; a setting changed on one side
// alone would make the ratio compare two different simulations.
constexpr int Bodies = 1000;
constexpr int Steps = 600;
constexpr float Radius = 0.25f;

// Centres 0.6 apart leave a gap of 0.1 between balls 0.5 wide, so none touch at the start: i = 41
// gives (-11.4, 1.6).
b2Vec2 Slot(int i) {
    return {(i % 40) * 0.6f - 12.0f, (i / 40) * 0.6f + 1.0f};
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double RunEngine() {
    engine::World world;
    engine::Entity& floor = world.CreateEntity("Floor");
    floor.GetTransform().SetPosition({0, -1, 0});
    floor.AddComponent<engine::BoxCollider>().size = {40, 1};
    for (int i = 0; i < Bodies; ++i) {
        engine::Entity& e = world.CreateEntity("Ball");
        e.GetTransform().SetPosition({Slot(i).x, Slot(i).y, 0});
        e.AddComponent<engine::RigidBody>();
        e.AddComponent<engine::CircleCollider>().radius = Radius;
    }
    auto start = std::chrono::steady_clock::now();
    // A frame of exactly one fixed step each.
    for (int i = 0; i < Steps; ++i) world.Frame(engine::Time::FixedDeltaTime);
    return Seconds(start);
}

double RunBox2D() {
    b2World world({0, -9.81f});
    // With sleeping allowed, balls at rest would drop out of the cost of the later steps.
    world.SetAllowSleeping(false);
    b2BodyDef groundDef;
    groundDef.position.Set(0, -1);
    b2PolygonShape ground;
    // SetAsBox takes half sizes: 20 by 0.5 is the 40 by 1 floor of RunEngine.
    ground.SetAsBox(20, 0.5f);
    b2FixtureDef groundFixture;
    groundFixture.shape = &ground;
    groundFixture.friction = 0.4f;
    world.CreateBody(&groundDef)->CreateFixture(&groundFixture);
    b2CircleShape circle;
    circle.m_radius = Radius;
    for (int i = 0; i < Bodies; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = Slot(i);
        def.angularDamping = 0.05f;  // a RigidBody's default
        b2Body* body = world.CreateBody(&def);
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.density = 1;
        fixture.friction = 0.4f;
        body->CreateFixture(&fixture);
        b2MassData mass;
        body->GetMassData(&mass);
        // Density 1 gives a mass of pi * 0.25 * 0.25, about 0.196; dividing the inertia by it
        // leaves 0.03125, that of a disc of mass 1. This must read the old mass before the next
        // line replaces it, and must follow CreateFixture, which works out the mass from the
        // density again.
        mass.I *= 1 / mass.mass;
        mass.mass = 1;
        body->SetMassData(&mass);
    }
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Steps; ++i) world.Step(engine::Time::FixedDeltaTime, 8, 3);
    return Seconds(start);
}

void BM_PhysicsAgainstPlainBox2D(benchmark::State& state) {
    double engine = 0, plain = 0;
    for (auto _ : state) {
        engine += RunEngine();
        plain += RunBox2D();
    }
    state.counters["engine_s"] = engine / static_cast<double>(state.iterations());
    state.counters["box2d_s"] = plain / static_cast<double>(state.iterations());
    // A ratio of the summed times. The time the library itself reports also includes building both
    // worlds.
    state.counters["overhead"] = plain > 0 ? engine / plain : 0;
}
BENCHMARK(BM_PhysicsAgainstPlainBox2D)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace

BENCHMARK_MAIN();
