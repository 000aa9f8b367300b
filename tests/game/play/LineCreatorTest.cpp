/*
 * Checks how the swipe line follows the pointer or a finger, how its box colliders keep pace with
 * its points, and how it cuts a fruit. A scripted component feeds the input at the start of a
 * frame, the line reacts in that same frame, and the tests then read the line renderer and the
 * colliders. The script's entity is created before the rest of the scene to get that order. Input
 * state is shared by the whole process, so the fixture resets it before loading and after the
 * test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "game/play/Blade.h"
#include "game/play/FruitScript.h"
#include "game/play/LineCreator.h"
#include "game/play/PlayScene.h"
#include "support/TestWorld.h"

using namespace engine;
using play_test::PlayScene;
using testing_support::TestWorld;

namespace {

// Feeds the pointer for the frame from a script, ahead of the swipe line (made before it).
struct PointerScript : Component {
    std::function<void(int frame)> feed;
    int frame = 0;
    void Update() override {
        Input::BeginFrame();
        // The counter advances only when a script is set, so a script given after Load sees frame
        // 1 on its first call.
        if (feed) feed(++frame);
    }
};

struct LineTest : ::testing::Test {
    TestWorld tw;
    PlayScene scene;
    Ref<PointerScript> script;

    // The reset comes first, since the platform and screen size set after it must stay in force
    // while the scene is built.
    void Load(RuntimePlatform platform = RuntimePlatform::Desktop) {
        Input::Reset();
        Input::SetPlatform(platform);
        Input::SetScreenSize(1920, 1080);
        tw.LoadCodeScene("Classique", [this](World& w) {
            script = &w.CreateEntity("Pointer").AddComponent<PointerScript>();
            scene.Build(w);
        });
    }
    ~LineTest() override { Input::Reset(); }
    LineRenderer& Line() { return *scene.line->GetComponent<LineRenderer>(); }
    std::vector<BoxCollider*> Boxes() { return scene.line->GetComponents<BoxCollider>(); }
    // A distinct pixel for each frame, 100 apart: frame 4 gives (400, 200). A point found on the
    // line can thus be traced to its frame.
    static Vec2 Pixel(int frame) { return {100.0f * frame, 200}; }
    // Uses depth 0, which the line's own points must match exactly.
    Vec3 WorldAt(int frame) {
        return Camera::Main()->ScreenToWorldPoint(Vec3(Pixel(frame).x, Pixel(frame).y, 0));
    }
};

}  // namespace

TEST_F(LineTest, HoldingStillKeepsFivePointsAndColliders) {
    Load();
    script->feed = [](int f) {
        if (f == 1) Input::PointerDown(Pixel(1));
    };
    // Only one press and no movement: ten frames add the same point again, and the line still
    // holds no more than five.
    tw.Step(10);
    ASSERT_EQ(Line().PositionCount(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Line().GetPosition(i), WorldAt(1));
    ASSERT_EQ(Boxes().size(), 5u);
    EXPECT_EQ(Boxes()[0]->size, Vec2(0.1f, 0.1f));
    EXPECT_EQ(Boxes()[0]->offset, Vec2(WorldAt(1).x, WorldAt(1).y));
}

TEST_F(LineTest, DragKeepsTheLastFivePointsAndReleaseClears) {
    Load();
    script->feed = [](int f) {
        if (f == 1) Input::PointerDown(Pixel(1));
        if (f > 1 && f <= 8) Input::PointerMove(Pixel(f));
        if (f == 9) Input::PointerUp();
    };
    tw.Step(8);
    ASSERT_EQ(Line().PositionCount(), 5);
    // After eight frames the points of frames 1 to 3 have dropped out, so index 0 belongs to frame
    // 4 and index 4 to frame 8.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Line().GetPosition(i), WorldAt(4 + i)) << i;
    auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 5u);
    // The first collider removed was the one of frame 1: the oldest left is frame 4's.
    EXPECT_EQ(boxes[0]->offset, Vec2(WorldAt(4).x, WorldAt(4).y));
    EXPECT_EQ(boxes[4]->offset, Vec2(WorldAt(8).x, WorldAt(8).y));

    tw.Step();  // release: one last point, then everything goes
    EXPECT_EQ(Line().PositionCount(), 0);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(scene.line->GetComponent<game::LineCreator>()->MouseDown());
    // With the button up, further frames must not start a new line.
    tw.Step(3);
    EXPECT_EQ(Line().PositionCount(), 0);
}

TEST_F(LineTest, TouchAddsWhileAFingerIsDownAndClearsOnTheFirstFrameWithout) {
    Load(RuntimePlatform::Android);
    script->feed = [](int f) {
        if (f <= 3) {
            Input::SetTouches({Pixel(f), Pixel(9)});  // two fingers: one point a frame
            Input::PointerMove(Pixel(f));
        } else {
            Input::SetTouches({});
        }
    };
    tw.Step(3);
    EXPECT_EQ(Line().PositionCount(), 3);
    EXPECT_EQ(Boxes().size(), 3u);
    // Frame 4 is the first without a finger. The points must be gone in that frame; the colliders
    // are checked one frame later.
    tw.Step();
    EXPECT_EQ(Line().PositionCount(), 0);
    tw.Step();
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(LineTest, SeveralLineCollidersOnAFruitInOneStepCutItOnce) {
    Load();
    Ref<Entity> fruit = &scene.Spawn(tw.world(), *scene.fruit, {0, 0, 0});
    // Gives the fruit a frame of its own before the line reaches it.
    tw.Step();
    const Vec3 screen = Camera::Main()->WorldToScreenPoint({0, 0, 0});
    // No script is set here, so the pointer stays where the test puts it: on the fruit's centre as
    // projected to the screen.
    Input::PointerMove({screen.x, screen.y});
    auto* lineCreator = scene.line->GetComponent<game::LineCreator>();
    for (int i = 0; i < 3; ++i) lineCreator->AddVertex();  // all three enter the fruit in the next step
    tw.Step(3);
    EXPECT_FALSE(fruit);
    // Three contacts, yet one point, one half of each cut and one splash: the first contact uses
    // up the fruit.
    EXPECT_EQ(scene.gm->CurrentScore(), 1);
    EXPECT_EQ(PlayScene::Named(tw.world(), "HalfA").size(), 1u);
    EXPECT_EQ(PlayScene::Named(tw.world(), "Splash").size(), 1u);
}

TEST_F(LineTest, BladeFollowsThePointerWithoutAPress) {
    Load();
    auto& blade = tw->CreateEntity("Blade");
    blade.AddComponent<RigidBody>().bodyType = BodyType::Kinematic;
    blade.AddComponent<game::Blade>();
    // Moves only, with no press at any time.
    script->feed = [](int f) { Input::PointerMove(Pixel(f)); };
    tw.Step(2);
    // Converted at depth 10, unlike the line's points at depth 0; only x and y are compared, with
    // a small tolerance.
    const Vec3 p = Camera::Main()->ScreenToWorldPoint(Vec3(Pixel(2).x, Pixel(2).y, 10));
    const Vec2 at = blade.GetComponent<RigidBody>()->Position();
    EXPECT_NEAR(at.x, p.x, 1e-4);
    EXPECT_NEAR(at.y, p.y, 1e-4);
}
