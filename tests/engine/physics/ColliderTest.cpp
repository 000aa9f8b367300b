#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/RigidBody.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {
// World-space centres of every fixture in the physics world.
std::vector<Vec2> FixtureCentres(TestWorld& tw) {
    std::vector<Vec2> out;
    b2World& w = tw->GetModule<PhysicsModule>()->NativeWorld();
    for (b2Body* b = w.GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2Vec2 c = f->GetAABB(0).GetCenter();
            out.push_back({c.x, c.y});
        }
    std::sort(out.begin(), out.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
    return out;
}

// Adds a small box a frame and keeps the newest three, as a swipe trail does.
struct Trail : Component {
    int added = 0;
    void Update() override {
        if (added == 5) return;
        auto& box = GetEntity().AddComponent<BoxCollider>();
        box.size = {0.1f, 0.1f};
        box.offset = {float(added++), 0};
        auto boxes = GetEntity().GetComponents<BoxCollider>();
        if (boxes.size() > 3) GetWorld().Destroy(boxes.front());
    }
};
}  // namespace

TEST(Collider, AddedOverFramesAndRemovedOldestFirst) {
    TestWorld tw;
    Entity& line = tw->CreateEntity("Line");
    line.GetTransform().SetPosition({10, 20, 0});
    line.GetTransform().SetLocalScale({2, 2, 1});
    line.AddComponent<Trail>();
    for (int frame = 1; frame <= 5; ++frame) {
        tw.Step();
        auto boxes = line.GetComponents<BoxCollider>();
        ASSERT_EQ(boxes.size(), size_t(std::min(frame, 3)));
        // Insertion order: the oldest left is the first.
        EXPECT_FLOAT_EQ(boxes.front()->offset.x, float(std::max(0, frame - 3)));
    }
    // Offsets are in the entity's local space: scaled by 2 and moved to (10, 20).
    tw.Step(2);  // the newest one's fields reach the physics at the next step
    auto centres = FixtureCentres(tw);
    ASSERT_EQ(centres.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(centres[i].x, 10 + 2 * (i + 2), 1e-4f);
        EXPECT_NEAR(centres[i].y, 20, 1e-4f);
    }
}

TEST(Collider, MadeWhileTimeStandsStillReachesThePhysicsOnceTimeRuns) {
    // A trail drawn during a pause: what is made and dropped meanwhile never reaches Box2D (it
    // would pile up there until the next step), what is left takes part from the next step.
    TestWorld tw;
    Entity& line = tw->CreateEntity("Line");
    line.AddComponent<Trail>();
    Time::SetTimeScale(0);
    tw.Step(6);
    EXPECT_EQ(line.GetComponents<BoxCollider>().size(), 3u);
    EXPECT_EQ(tw->GetModule<PhysicsModule>()->NativeWorld().GetProxyCount(), 0);
    Time::SetTimeScale(1);
    tw.Step(2);
    EXPECT_EQ(FixtureCentres(tw).size(), 3u);
}

TEST(Collider, BelongsToTheBodyAboveOrToAStaticBodyThatFollowsItsEntity) {
    TestWorld tw;
    Entity& fruit = tw->CreateEntity("Fruit");
    Entity& half = tw->CreateEntity("Half", &fruit);
    half.GetTransform().SetLocalPosition({1, 0, 0});
    half.AddComponent<CircleCollider>().radius = 0.25f;
    EXPECT_EQ(tw->GetModule<PhysicsModule>()->BodyCount(), 1u);  // a static body of its own
    auto& rb = fruit.AddComponent<RigidBody>();
    rb.gravityScale = 0;
    EXPECT_EQ(tw->GetModule<PhysicsModule>()->BodyCount(), 1u);  // now part of the fruit's body
    rb.AddForceImpulse({2, 0});
    tw.Step(60);
    EXPECT_NEAR(fruit.GetTransform().Position().x, 2, 0.05f);
    EXPECT_NEAR(FixtureCentres(tw).at(0).x, 3, 0.05f);

    // Without a body again, the collider stays on a static body where its entity is.
    fruit.GetComponent<RigidBody>()->SetEnabled(false);
    fruit.GetTransform().SetPosition({-5, 1, 0});
    tw.Step(2);  // at least one step
    ASSERT_EQ(FixtureCentres(tw).size(), 1u);
    EXPECT_NEAR(FixtureCentres(tw)[0].x, -4, 1e-4f);
    EXPECT_NEAR(FixtureCentres(tw)[0].y, 1, 1e-4f);
    tw->Destroy(&half);
    tw.Step();
    EXPECT_TRUE(FixtureCentres(tw).empty());
    EXPECT_EQ(tw->GetModule<PhysicsModule>()->BodyCount(), 0u);
}

TEST(Collider, FieldsChangedAfterAddingApplyAtTheNextStep) {
    TestWorld tw;
    Entity& e = tw->CreateEntity("Box");
    auto& box = e.AddComponent<BoxCollider>();
    box.size = {4, 2};
    box.offset = {1, 1};
    e.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    tw.Step(2);  // the first frame is shorter than a step
    b2Fixture* f = static_cast<b2Fixture*>(box.nativeFixture);
    ASSERT_NE(f, nullptr);
    b2AABB aabb = f->GetAABB(0);
    EXPECT_NEAR(aabb.upperBound.x - aabb.lowerBound.x, 2 + 2 * b2_polygonRadius, 1e-4f);
    EXPECT_NEAR(aabb.GetCenter().x, 0.5f, 1e-4f);
    EXPECT_FALSE(f->IsSensor());
    box.isTrigger = true;
    tw.Step(2);
    f = static_cast<b2Fixture*>(box.nativeFixture);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->IsSensor());
}

TEST(Collider, SizedJustAfterAddingMeetsOnlyWhatItsOwnSizeReaches) {
    // Made with the default radius of 0.5 and sized at once, as game code does: Box2D must not
    // keep pairing the two balls, 0.9 apart, as their first size would have it.
    TestWorld tw;
    for (float x : {0.0f, 0.9f}) {
        Entity& e = tw->CreateEntity("Ball");
        e.GetTransform().SetPosition({x, 0, 0});
        e.AddComponent<RigidBody>().gravityScale = 0;
        e.AddComponent<CircleCollider>().radius = 0.1f;
    }
    tw.Step(3);
    EXPECT_EQ(tw->GetModule<PhysicsModule>()->NativeWorld().GetContactCount(), 0);
}

TEST(Collider, FollowsMovesMadeThroughItsAncestors) {
    // The physics hears of moves, scalings and re-parentings of an entity or any entity above
    // it; here every one of them is made on an ancestor (or by re-parenting).
    TestWorld tw;
    Entity& arm = tw->CreateEntity("Arm");
    Entity& hand = tw->CreateEntity("Hand", &arm);
    Entity& box = tw->CreateEntity("Box", &hand);
    box.AddComponent<BoxCollider>().size = {1, 1};
    Entity& rider = tw->CreateEntity("Rider", &hand);
    rider.GetTransform().SetLocalPosition({0, 2, 0});
    auto& kinematic = rider.AddComponent<RigidBody>();
    kinematic.bodyType = BodyType::Kinematic;
    rider.AddComponent<CircleCollider>().radius = 0.25f;
    Entity& elsewhere = tw->CreateEntity("Elsewhere");
    elsewhere.GetTransform().SetPosition({-10, 0, 0});
    tw.Step(2);
    b2World& w = tw->GetModule<PhysicsModule>()->NativeWorld();
    auto boxFixture = [&] { return static_cast<b2Fixture*>(box.GetComponent<BoxCollider>()->nativeFixture); };

    arm.GetTransform().SetPosition({3, 0, 0});
    hand.GetTransform().SetLocalScale({2, 2, 1});
    tw.Step(2);
    b2AABB aabb = boxFixture()->GetAABB(0);
    EXPECT_NEAR(aabb.GetCenter().x, 3, 1e-4f);
    EXPECT_NEAR(aabb.upperBound.x - aabb.lowerBound.x, 2 + 2 * b2_polygonRadius, 1e-4f);
    EXPECT_NEAR(kinematic.Position().x, 3, 1e-4f);
    EXPECT_NEAR(kinematic.Position().y, 4, 1e-4f);  // 2 up, scaled by the hand

    box.SetParent(&elsewhere, false);
    rider.SetParent(&elsewhere, false);
    tw.Step(2);
    EXPECT_NEAR(boxFixture()->GetAABB(0).GetCenter().x, -10, 1e-4f);
    EXPECT_NEAR(kinematic.Position().x, -10, 1e-4f);
    EXPECT_NEAR(kinematic.Position().y, 2, 1e-4f);
    EXPECT_EQ(w.GetBodyCount(), 2);
    // The old ancestors move it no more; the new one does.
    arm.GetTransform().SetPosition({7, 0, 0});
    elsewhere.GetTransform().SetPosition({-20, 0, 0});
    tw.Step(2);
    EXPECT_NEAR(boxFixture()->GetAABB(0).GetCenter().x, -20, 1e-4f);
    EXPECT_NEAR(kinematic.Position().x, -20, 1e-4f);
}
