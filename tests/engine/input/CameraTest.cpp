/*
 * Checks the conversion between screen pixels and world points for an orthographic camera, and
 * which camera counts as the main one. Points go to the world and back, so an error in either
 * direction shows up. The main camera is looked up again as entities are added, hidden and shown.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

TEST(Camera, ScreenToWorldAndBack) {
    TestWorld tw;
    EXPECT_EQ(Camera::Main(), nullptr);
    Entity& e = tw->CreateEntity("Main Camera");
    e.SetTag("MainCamera");
    e.GetTransform().SetPosition({1, 2, -10});
    auto& cam = e.AddComponent<Camera>();
    ASSERT_EQ(Camera::Main(), &cam);
    EXPECT_FLOAT_EQ(cam.Aspect(), 1920.0f / 1080.0f);

    struct Case {
        Vec3 screen, world;
    };
    // The view reaches 5 units above and below the camera, so 5 × 16/9 = 8.889 to each side. The
    // fourth case: pixel 480 is half of that to the left, pixel 810 is 2.5 above the centre at 2,
    // giving 4.5, and depth 20 from -10 gives 10.
    const float halfWidth = 5 * 1920.0f / 1080.0f;
    for (Case c :
         {Case{{960, 540, 10}, {1, 2, 0}}, Case{{1920, 1080, 10}, {1 + halfWidth, 7, 0}},
          Case{{0, 0, 0}, {1 - halfWidth, -3, -10}}, Case{{480, 810, 20}, {1 - halfWidth / 2, 4.5f, 10}}}) {
        Vec3 w = cam.ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(glm::length(w - c.world), 0, 1e-4f);
        Vec3 back = cam.WorldToScreenPoint(w);
        // Looser than the world check because one unit spans 108 pixels, so a world error of 1e-4
        // already makes about 0.01 pixel.
        EXPECT_NEAR(glm::length(back - c.screen), 0, 1e-2f);
    }
    // A smaller window keeps the same conversion in proportion.
    Input::SetScreenSize(960, 540);
    // Pixel (960, 540) was the centre before and is now the top right corner.
    EXPECT_NEAR(glm::length(cam.ScreenToWorldPoint({960, 540, 10}) - Vec3(1 + halfWidth, 7, 0)), 0, 1e-4f);
}

TEST(Camera, MainIsTheFirstEnabledCameraOnAnActiveTaggedEntity) {
    TestWorld tw;
    Entity& untagged = tw->CreateEntity("Other");
    untagged.AddComponent<Camera>();
    Entity& off = tw->CreateEntity("Off");
    off.SetTag("MainCamera");
    off.AddComponent<Camera>().SetEnabled(false);
    Entity& hidden = tw->CreateEntity("Hidden");
    hidden.SetTag("MainCamera");
    hidden.AddComponent<Camera>();
    hidden.SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    Entity& real = tw->CreateEntity("Real");
    real.SetTag("MainCamera");
    auto& cam = real.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &cam);
    hidden.SetActive(true);
    // Hidden was created before Real, so it takes over as soon as it is active. Creation order
    // decides here, not the order of activation.
    EXPECT_EQ(Camera::Main(), hidden.GetComponent<Camera>());
}
