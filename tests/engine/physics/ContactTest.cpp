/*
 * Checks which entities are told about collisions and triggers, how often and when. Recorder
 * components append each callback to the global g_hits, and the tests count its entries by
 * listener, partner and kind after running some frames. The Contacts fixture gives each test a new
 * world and an empty list. Balls carry a body and fall, while slabs have only a collider and stay
 * put, so the starting heights decide whether a pair touches at once or after a fall.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/RigidBody.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {
// One callback as heard by one side: self is the entity that was told, other the one it met. A
// pair with a Recorder on both sides therefore leaves two entries.
struct Hit {
    std::string self, other, kind;
    uint64_t frame;
};
// Global because the recorders are made inside the world and hold no link to the running test.
std::vector<Hit> g_hits;

// Writes down every contact its entity is told about.
struct Recorder : Component {
    void OnCollisionEnter(Collider& other) override { Note(other, "solid"); }
    void OnTriggerEnter(Collider& other) override { Note(other, "trigger"); }
    void Note(Collider& other, const char* kind) {
        // Names are stored as strings rather than entity pointers, so entries stay readable after
        // the entities are gone. The frame number lets a test tell whether two callbacks came
        // together.
        g_hits.push_back({GetEntity().Name(), other.Owner().Name(), kind, Time::FrameCount()});
    }
};

int Count(const std::string& self, const std::string& other, const std::string& kind) {
    return static_cast<int>(std::count_if(g_hits.begin(), g_hits.end(), [&](const Hit& h) {
        return h.self == self && h.other == other && h.kind == kind;
    }));
}

Entity& Ball(World& w, const std::string& name, Vec2 at) {
    Entity& e = w.CreateEntity(name);
    e.GetTransform().SetPosition({at, 0});
    e.AddComponent<RigidBody>();
    e.AddComponent<CircleCollider>().radius = 0.25f;
    e.AddComponent<Recorder>();
    return e;
}

// No body: the colliders sit on a static body at the entity's placement.
Entity& Slab(World& w, const std::string& name, float y, bool trigger) {
    Entity& e = w.CreateEntity(name);
    e.GetTransform().SetPosition({0, y, 0});
    auto& box = e.AddComponent<BoxCollider>();
    // Half a unit high around y: a slab at -1 spans -1.25 to -0.75, and the ground at -3 has its
    // top at -2.75.
    box.size = {20, 0.5f};
    box.isTrigger = trigger;
    e.AddComponent<Recorder>();
    return e;
}

class Contacts : public ::testing::Test {
protected:
    void SetUp() override { g_hits.clear(); }
    TestWorld tw;
};
}  // namespace

TEST_F(Contacts, EachPairBeginsOnceOnBothEntitiesEvenWhenSeveralBeginInOneStep) {
    Ball(tw.world(), "Left", {-2, 0});
    Ball(tw.world(), "Right", {2, 0});
    Entity& zone = Slab(tw.world(), "Zone", -1, true);
    // A second trigger on the zone: its own pair, so its own begin.
    auto& lower = zone.AddComponent<BoxCollider>();
    lower.size = {20, 0.5f};
    // This box spans -1.85 to -1.35, just clear of the first one's lower edge at -1.25, so each
    // ball enters the two one after the other.
    lower.offset = {0, -0.6f};
    lower.isTrigger = true;
    Slab(tw.world(), "Ground", -3, false);
    // Three seconds; a ball's underside needs only sqrt(2 · 2.5 / 9.81) ≈ 0.7 s from -0.25 to the
    // ground.
    tw.Step(180);

    for (const char* ball : {"Left", "Right"}) {
        SCOPED_TRACE(ball);
        EXPECT_EQ(Count(ball, "Zone", "trigger"), 2);
        EXPECT_EQ(Count("Zone", ball, "trigger"), 2);
        EXPECT_EQ(Count(ball, "Ground", "solid"), 1);
        EXPECT_EQ(Count("Ground", ball, "solid"), 1);
    }
    // Six entries for each ball and nothing else: the balls, 4 apart, never meet, and the slabs
    // tell each other nothing.
    EXPECT_EQ(g_hits.size(), 12u);
    // The two balls fall side by side: both landings come in the same frame.
    auto landing = [](const std::string& ball) {
        return std::find_if(g_hits.begin(), g_hits.end(),
                            [&](const Hit& h) { return h.self == ball && h.kind == "solid"; })
            ->frame;
    };
    EXPECT_EQ(landing("Left"), landing("Right"));
}

TEST_F(Contacts, NoneWhileTimeStandsStill) {
    // The ball spans -0.85 to -0.35 and so overlaps the zone's top at -0.75 from the start. Only
    // the missing physics steps can keep the contact from beginning.
    Entity& ball = Ball(tw.world(), "Ball", {0, -0.6f});
    Slab(tw.world(), "Zone", -1, true);
    Time::SetTimeScale(0);
    tw.Step(60);
    EXPECT_TRUE(g_hits.empty());
    EXPECT_FLOAT_EQ(ball.GetTransform().Position().y, -0.6f);
    Time::SetTimeScale(1);
    tw.Step(5);
    EXPECT_EQ(Count("Ball", "Zone", "trigger"), 1);
}

TEST_F(Contacts, ATouchingTriggerResizedBeginsNoSecondTime) {
    Ball(tw.world(), "Ball", {0, -0.6f}).GetComponent<RigidBody>()->gravityScale = 0;
    Entity& zone = Slab(tw.world(), "Zone", -1, true);
    tw.Step(5);
    ASSERT_EQ(Count("Ball", "Zone", "trigger"), 1);
    // The zone now spans -1.5 to -0.5 and still holds the ball, which hovers without gravity. A
    // second begin would mean the changed shape was taken for a new partner.
    zone.GetComponent<BoxCollider>()->size = {20, 1};
    zone.GetTransform().SetLocalScale({1.5f, 1, 1});
    tw.Step(5);
    EXPECT_EQ(Count("Ball", "Zone", "trigger"), 1);
    EXPECT_EQ(Count("Zone", "Ball", "trigger"), 1);
}

TEST_F(Contacts, LayersThatMustNotTouchPassThrough) {
    Physics::SetLayerCollision(8, 9, false);
    // Set as (8, 9) and asked as (9, 8): the rule holds in both directions.
    EXPECT_FALSE(Physics::LayersCollide(9, 8));
    EXPECT_TRUE(Physics::LayersCollide(8, 8));
    Entity& ghost = Ball(tw.world(), "Ghost", {-2, 0});
    // The layer changes after the collider was added, so it has to reach a collider that already
    // exists.
    ghost.SetLayer(8);
    Ball(tw.world(), "Solid", {2, 0}).SetLayer(8);
    Slab(tw.world(), "Ground", -3, false).SetLayer(9);
    Slab(tw.world(), "Floor", -3, false).GetTransform().SetPosition({0, -3, 0});
    // Moving the ghost to a layer that misses the floor too, at run time.
    Physics::SetLayerCollision(10, 0, false);
    ghost.SetLayer(10);
    // Set while the ghost is already on layer 10, so a changed rule must also hold for entities
    // made before it.
    Physics::SetLayerCollision(10, 9, false);
    tw.Step(120);
    EXPECT_LT(ghost.GetTransform().Position().y, -10);
    EXPECT_EQ(Count("Ghost", "Ground", "solid") + Count("Ghost", "Floor", "solid"), 0);
    // Ground and Floor lie at the same height, so landing on one and not the other shows that the
    // layers decide for each pair separately.
    EXPECT_EQ(Count("Solid", "Floor", "solid"), 1);
    EXPECT_EQ(Count("Solid", "Ground", "solid"), 0);
}

TEST_F(Contacts, EntitiesHiddenDuringDeliveryAreToldNothingMore) {
    // Whoever hears first hides every entity: the three other deliveries of the step are dropped.
    static int calls;
    calls = 0;
    struct HideAll : Component {
        void OnTriggerEnter(Collider&) override {
            ++calls;
            for (Entity* e : GetWorld().Roots()) e->SetActive(false);
        }
    };
    for (auto [name, x] : {std::pair{"A", -1.0f}, std::pair{"B", 1.0f}}) {
        Entity& ball = tw->CreateEntity(name);
        ball.GetTransform().SetPosition({x, -0.6f, 0});
        ball.AddComponent<RigidBody>();
        ball.AddComponent<CircleCollider>().radius = 0.25f;
        ball.AddComponent<HideAll>();
    }
    Entity& zone = tw->CreateEntity("Zone");
    zone.GetTransform().SetPosition({0, -1, 0});
    auto& box = zone.AddComponent<BoxCollider>();
    box.size = {20, 0.5f};
    box.isTrigger = true;
    zone.AddComponent<HideAll>();
    // Both balls overlap the zone from the start, so the first step begins two pairs, which makes
    // four deliveries. One is heard and three are dropped.
    tw.Step(10);
    EXPECT_EQ(calls, 1);
    // Hidden colliders and bodies are gone from the physics world.
    EXPECT_EQ(tw->GetModule<PhysicsModule>()->NativeWorld().GetBodyCount(), 0);
}
