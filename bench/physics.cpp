// Physics through the engine against plain Box2D, in the same run:
//   BM_PhysicsAgainstPlainBox2D: 1 000 falling balls on a floor for 600 steps; "overhead" is
//     engine time / plain time for the steps.
//   BM_LineColliderAgainstPlainBox2D: the swipe line's collider work, a 0.1 box added at the
//     newest point and the oldest of five removed every frame, as a component on an entity (from
//     the line's own Update, as the game does it) and as a fixture made and destroyed on a static
//     body before the step. Each side is timed with and without that
//     work (one physics step a frame both ways), the four runs one after another in each round;
//     "attach_vs_box2d_x" is the median round's ratio of the engine's extra time per collider to
//     Box2D's (the engine aims at 2 or less).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <vector>

#include "ChildProcess.h"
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
    state.counters["overhead"] = plain > 0 ? engine / plain : 0;
}
BENCHMARK(BM_PhysicsAgainstPlainBox2D)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr int LineFrames = 2000;
constexpr int LinePoints = 5;

// Where the swipe is on frame i: across the screen and back.
b2Vec2 SwipePoint(int i) {
    const float t = static_cast<float>(i % 60) / 60.0f;
    return {-8.0f + 16.0f * (i % 120 < 60 ? t : 1 - t), 0.5f * static_cast<float>(i % 7)};
}

// The swipe line's own component, as in the game: from its Update, each frame it adds a collider
// at the newest point and destroys the oldest beyond five (the destroy takes effect at the end of
// the frame, before the next step).
class SwipeLine : public engine::Component {
public:
    bool swipe = false;
    int point = 0;
    [[gnu::aligned(64)]] void Update() override {
        if (!swipe) return;
        const int i = point++;
        GetEntity().AddComponentWith<engine::BoxCollider>([i](engine::BoxCollider& c) {
            c.size = {0.1f, 0.1f};
            c.offset = {SwipePoint(i).x, SwipePoint(i).y};
        });
        GetWorld().Destroy(GetComponent<engine::BoxCollider>());
    }
};

// Frames of a world holding the line, with or without the swipe. Both sides' loops start on a
// cache line, so that the rest of the program's code does not move their times.
[[gnu::aligned(64), gnu::noinline]] double EngineLine(bool swipe) {
    engine::World world;
    engine::Entity& line = world.CreateEntity("Line");
    SwipeLine& feeder = line.AddComponent<SwipeLine>();
    for (int i = 0; i < LinePoints; ++i) {
        auto& c = line.AddComponent<engine::BoxCollider>();
        c.size = {0.1f, 0.1f};
        c.offset = {SwipePoint(i).x, SwipePoint(i).y};
    }
    for (int i = 0; i < 10; ++i) world.Frame(engine::Time::FixedDeltaTime);
    feeder.swipe = swipe;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < LineFrames; ++i) world.Frame(engine::Time::FixedDeltaTime);
    if (swipe && feeder.point != LineFrames) std::abort();  // the line must have run every frame
    return Seconds(start);
}

[[gnu::aligned(64), gnu::noinline]] double Box2DLine(bool swipe) {
    b2World world({0, -9.81f});
    b2BodyDef def;
    b2Body* body = world.CreateBody(&def);
    std::deque<b2Fixture*> fixtures;
    auto add = [&](int i) {
        b2PolygonShape box;
        box.SetAsBox(0.05f, 0.05f, SwipePoint(i), 0);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.density = 1;
        fixture.friction = 0.4f;
        fixtures.push_back(body->CreateFixture(&fixture));
    };
    for (int i = 0; i < LinePoints; ++i) add(i);
    for (int i = 0; i < 10; ++i) world.Step(engine::Time::FixedDeltaTime, 8, 3);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < LineFrames; ++i) {
        if (swipe) {
            add(i);
            body->DestroyFixture(fixtures.front());
            fixtures.pop_front();
        }
        world.Step(engine::Time::FixedDeltaTime, 8, 3);
    }
    return Seconds(start);
}

void BM_LineColliderAgainstPlainBox2D(benchmark::State& state) {
    // Each round times the four runs one after another; a round the machine interrupted is an
    // outlier the medians leave out.
    std::vector<double> engine, plain, ratio;
    for (auto _ : state) {
        const double engineWithout = EngineLine(false), engineWith = EngineLine(true);
        const double plainWithout = Box2DLine(false), plainWith = Box2DLine(true);
        engine.push_back((engineWith - engineWithout) / LineFrames);
        plain.push_back((plainWith - plainWithout) / LineFrames);
        ratio.push_back(plain.back() > 0 ? engine.back() / plain.back() : 0);
    }
    state.counters["engine_us"] = 1e6 * bench::Median(engine);
    state.counters["box2d_us"] = 1e6 * bench::Median(plain);
    state.counters["attach_vs_box2d_x"] = bench::Median(ratio);
}
BENCHMARK(BM_LineColliderAgainstPlainBox2D)->Unit(benchmark::kMillisecond)->Iterations(15);
}  // namespace

BENCHMARK_MAIN();
