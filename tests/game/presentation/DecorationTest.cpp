/*
 * Checks the small presentation components one by one: spinning, background scaling, the carousel,
 * button animation, scrolling, following the pointer, the tentacle, and fitting and anchoring to
 * the camera. Most tests build a scene in code, set fields directly or through the registry, step
 * a few frames and compare transforms, labels of state or logged messages. Frames are mostly a
 * quarter second long, so the expected values can be worked out by hand. Misconfigured components
 * are expected to report one error however many frames or calls follow.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Widgets.h"
#include "game/presentation/AnchorObject.h"
#include "game/presentation/ButtonAnimation.h"
#include "game/presentation/CameraViewportHandler.h"
#include "game/presentation/RotateTotarget.h"
#include "game/presentation/Rotation.h"
#include "game/presentation/ScaleBackground.h"
#include "game/presentation/ScrollButton.h"
#include "game/presentation/Switch.h"
#include "game/presentation/Tentacules.h"
#include "support/SceneFields.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::SetFields;
using testing_support::TestWorld;

namespace {

// Four frames make one second, and 0.25 is exact in binary, so the summed time has no rounding
// error.
constexpr float kFrame = 0.25f;

// The tag marks the entity as the main camera. The default position is centred on the world origin
// in x and y.
Camera& MainCamera(World& w, Vec3 position = {0, 0, -10}) {
    auto& e = w.CreateEntity("Main Camera");
    e.SetTag("MainCamera");
    e.GetTransform().SetPosition(position);
    return e.AddComponent<Camera>();
}

}  // namespace

TEST(Rotation, TurnsAtItsRateFromZeroAndStandsStillWhileFrozen) {
    struct Case {
        bool clockwise;
        float timeScale;
        float expectedZ;  // degrees in [0, 360) after one second
    };
    // One second at 90 degrees per second gives 90, or -90 clockwise, which reads as 270. The
    // frozen case expects 0 rather than 45, which shows that the authored rotation is dropped.
    for (const Case c : {Case{false, 1, 90}, Case{true, 1, 270}, Case{false, 0, 0}}) {
        TestWorld tw({}, 1234, kFrame);
        game::Rotation* r = nullptr;
        tw.LoadCodeScene("Menu", [&](World& w) {
            auto& e = w.CreateEntity("Spinner");
            e.GetTransform().SetRotation(RotationZ(45));  // the authored rotation is not the start
            r = &e.AddComponent<game::Rotation>();
            r->rotationSpeed = 90;
            r->clockWiseRotation = c.clockwise;
        });
        // Has to follow the load: creating a Rotation sets the time scale back to 1, as the next
        // test shows, and would undo an earlier change.
        Time::SetTimeScale(c.timeScale);
        tw.Step(4);
        EXPECT_NEAR(EulerZ(r->GetTransform().Rotation()), c.expectedZ, 0.01f) << c.clockwise << " " << c.timeScale;
    }
}

TEST(Rotation, BeingCreatedPutsTimeBackToOneEvenOverAFrozenPanel) {
    TestWorld tw({}, 1234, kFrame);
    Entity* spinner = nullptr;
    tw.LoadCodeScene("Menu", [&](World& w) {
        spinner = &w.CreateEntity("Spinner");
        spinner->AddComponent<game::Rotation>();
        // Inactive from the start, so the component's creation step waits until the entity is
        // activated.
        spinner->SetActive(false);
    });
    Time::SetTimeScale(0);
    tw.Step();
    EXPECT_EQ(Time::TimeScale(), 0);
    spinner->SetActive(true);
    // No frame is stepped in between, so the reset has to happen within SetActive itself.
    EXPECT_EQ(Time::TimeScale(), 1);
}

TEST(ScaleBackground, StretchesToTheViewOrCoversItKeepingProportions) {
    // A 1920x1080 screen under a camera of size 5 shows 17.78 x 10 units; a picture drawn at
    // (17.78 / 1.2) x (10 / 1.5) needs sx 1.2 and sy 1.5.
    for (bool keep : {false, true}) {
        TestWorld tw({}, 1234, kFrame);
        Entity* bg = nullptr;
        tw.LoadCodeScene("World", [&](World& w) {
            MainCamera(w);
            bg = &w.CreateEntity("Background");
            auto& sr = bg->AddComponent<SpriteRenderer>();
            sr.sprite = Sprite::FromPixels(4, 4, std::vector<uint32_t>(16, 0xffffffff));
            // About 14.81 x 6.67 units.
            sr.drawnSize = {10 * 16.0f / 9.0f / 1.2f, 10 / 1.5f};
            bg->AddComponent<game::ScaleBackground>().isAspectRatio = keep;
        });
        tw.Step();
        const Vec3 s = bg->GetTransform().LocalScale();
        // Keeping proportions uses the larger factor on both axes. At 1.5 the picture is 22.2 x 10
        // and covers the view; at 1.2 it would be only 8 units high and leave gaps.
        EXPECT_NEAR(s.x, keep ? 1.5f : 1.2f, 1e-4f);
        EXPECT_NEAR(s.y, 1.5f, 1e-4f);
        EXPECT_EQ(s.z, 1);
    }
}

TEST(ScaleBackground, WithoutAPictureReportsOnceAndLeavesTheScale) {
    TestWorld tw({}, 1234, kFrame);
    Entity* bg = nullptr;
    tw.LoadCodeScene("World", [&](World& w) {
        MainCamera(w);
        bg = &w.CreateEntity("Background");
        // There is no SpriteRenderer, so there is no size to scale from.
        bg->AddComponent<game::ScaleBackground>();
    });
    tw.Step(3);
    // Three frames ran, but the error may appear only once.
    EXPECT_EQ(tw.CountLogged("ScaleBackground on \"Background\"", LogLevel::Error), 1);
    EXPECT_EQ(bg->GetTransform().LocalScale(), Vec3(1, 1, 1));
}

namespace {

// A carousel whose backgrounds are children named Bg0, Bg1 and so on, already stepped one frame.
// With fewer than three of them the component refuses to work, which one test uses.
struct SwitchScene {
    TestWorld tw{{}, 1234, kFrame};
    game::Switch* carousel = nullptr;
    std::vector<Entity*> bgs;

    explicit SwitchScene(int count = 3) {
        tw.LoadCodeScene("Menu", [&](World& w) {
            auto& host = w.CreateEntity("Carousel");
            carousel = &host.AddComponent<game::Switch>();
            for (int i = 0; i < count; ++i) {
                bgs.push_back(&w.CreateEntity("Bg" + std::to_string(i), &host));
                // Only the first starts active, so three backgrounds read as "100".
                bgs.back()->SetActive(i == 0);
                carousel->background.emplace_back(bgs.back());
            }
        });
        tw.Step();
    }
    // One digit per background in order, 1 for active, so "010" means only the second is shown. It
    // reads each one's own flag, not that of its parent.
    std::string Shown() const {
        std::string s;
        for (Entity* b : bgs) s += b->ActiveSelf() ? '1' : '0';
        return s;
    }
    // The latest message from any source, so read it right after the action it belongs to.
    std::string LastLog() const { return tw.Logs().empty() ? "" : tw.Logs().back().text; }
};

}  // namespace

TEST(Switch, ShowsTheBackgroundBeforeTheStepAndLogsTheNewPosition) {
    SwitchScene s;
    EXPECT_EQ(s.Shown(), "100");
    // Next shows the background at the current index and only then adds 1. From 0 it shows the
    // first, which is already visible, and logs 1, so the picture trails the index by one step.
    Registry::CallAction(*s.carousel, "Next");
    EXPECT_EQ(s.Shown(), "100");
    EXPECT_EQ(s.LastLog(), "1");
    Registry::CallAction(*s.carousel, "Next");
    EXPECT_EQ(s.Shown(), "010");
    EXPECT_EQ(s.LastLog(), "2");
    // Shows the third and moves the index to 3, one past the last background.
    Registry::CallAction(*s.carousel, "Next");
    EXPECT_EQ(s.Shown(), "001");
    EXPECT_EQ(s.LastLog(), "3");
    s.tw.Step();
    // The frame update pulls the 3 back to 2, the last valid index.
    EXPECT_EQ(s.carousel->index, 2);
    // Previous also shows before it steps: it shows the third again and moves from 2 to 1. The
    // next call shows the second and reaches 0.
    Registry::CallAction(*s.carousel, "Previous");
    EXPECT_EQ(s.Shown(), "001");
    EXPECT_EQ(s.LastLog(), "1");
    Registry::CallAction(*s.carousel, "Previous");
    EXPECT_EQ(s.Shown(), "010");
    EXPECT_EQ(s.LastLog(), "0");
    s.tw.Step();
    EXPECT_EQ(s.Shown(), "110");  // at 0 the first is shown and the second stays
}

TEST(Switch, ANegativePositionNeitherShowsNorSteps) {
    SwitchScene s;
    Registry::CallAction(*s.carousel, "Previous");  // 0 -> -1 within the frame
    EXPECT_EQ(s.LastLog(), "-1");
    // At -1 both actions do nothing, so the index stays at -1 through these two calls until a
    // frame corrects it.
    Registry::CallAction(*s.carousel, "Next");
    Registry::CallAction(*s.carousel, "Previous");
    EXPECT_EQ(s.carousel->index, -1);
    EXPECT_EQ(s.Shown(), "100");
    s.tw.Step();
    // The frame update raises the negative index to 0, after which the actions work again.
    EXPECT_EQ(s.carousel->index, 0);
}

TEST(Switch, FewerThanThreeBackgroundsReportOnceAndDoNothing) {
    SwitchScene s(2);
    Registry::CallAction(*s.carousel, "Next");
    Registry::CallAction(*s.carousel, "Previous");
    s.tw.Step(3);
    // The same single error covers both actions and all the frames, including the one stepped by
    // the scene's constructor.
    EXPECT_EQ(s.tw.CountLogged("Switch on \"Carousel\"", LogLevel::Error), 1);
    EXPECT_EQ(s.Shown(), "10");
    EXPECT_EQ(s.carousel->index, 0);
}

TEST(ButtonAnimation, PlaysButtonClassicOnItsClipPlayer) {
    TestWorld tw({}, 1234, kFrame);
    game::ButtonAnimation* withPlayer = nullptr;
    game::ButtonAnimation* without = nullptr;
    Animation* player = nullptr;
    tw.LoadCodeScene("Menu", [&](World& w) {
        auto& b = w.CreateEntity("Classic");
        player = &b.AddComponent<Animation>();
        auto clip = std::make_shared<AnimationClip>();
        clip->name = "Button_Classic";
        // The player holds just this clip, so IsPlaying below can refer to nothing else.
        player->clips.push_back(clip);
        withPlayer = &b.AddComponent<game::ButtonAnimation>();
        without = &w.CreateEntity("Plain").AddComponent<game::ButtonAnimation>();
    });
    // Called by name through the registry, so the test also fails if the action is not registered.
    Registry::CallAction(*withPlayer, "ButtonTouch");
    EXPECT_TRUE(player->IsPlaying());
    Registry::CallAction(*without, "ButtonTouch");
    // A second touch without a player must not add a second error.
    Registry::CallAction(*without, "ButtonTouch");
    EXPECT_EQ(tw.CountLogged("ButtonAnimation on \"Plain\"", LogLevel::Error), 1);
}

TEST(ScrollButton, StepsPerFrameWithTheBoundTestedBeforeTheStep) {
    struct Case {
        bool leftSet, rightSet, leftHeld, rightHeld;
        float start;
        // The expected scroll position after each frame in turn.
        std::vector<float> afterFrames;
    };
    // A step is 0.01 per frame whatever the frame length. The position is compared with the bound
    // before stepping: a left press at 0 passes and gives -0.01, then the next frame finds it
    // below 0 and stays.
    const std::vector<Case> cases = {
        {true, true, true, true, 0.5f, {0.5f, 0.5f}},         // left then right in one frame
        {true, true, true, false, 0.0f, {-0.01f, -0.01f}},    // one more step past 0, then none
        {true, true, false, true, 1.0f, {1.01f, 1.01f}},      // one more step past 1, then none
        {false, true, false, true, 0.2f, {0.21f, 0.22f}},     // only the right button set
        {false, true, true, true, 0.2f, {0.21f, 0.22f}},      // a held button that isn't set
        {true, true, true, true, 0.0f, {0.0f, 0.0f}},         // both at 0: left to -0.01, right back
    };
    for (const Case& c : cases) {
        TestWorld tw({}, 1234, kFrame);
        ScrollRect* view = nullptr;
        game::ScrollButtonCheck *left = nullptr, *right = nullptr;
        tw.LoadCodeScene("Menu", [&](World& w) {
            auto& list = w.CreateEntity("List");
            view = &list.AddComponent<ScrollRect>();
            auto& scroll = list.AddComponent<game::ScrollButton>();
            left = &w.CreateEntity("Left", &list).AddComponent<game::ScrollButtonCheck>();
            right = &w.CreateEntity("Right", &list).AddComponent<game::ScrollButtonCheck>();
            // A null leaves the field unset while the button entity still exists, so a case can
            // hold a button that the scroller does not know about.
            std::string fields = std::string("{\"leftButton\": ") + (c.leftSet ? "\"#List/Left:ScrollButtonCheck\"" : "null") +
                                 ", \"rightButton\": " + (c.rightSet ? "\"#List/Right:ScrollButtonCheck\"" : "null") + "}";
            SetFields(scroll, fields);
        });
        // Set after loading, so every case starts from exactly this position.
        view->SetHorizontalNormalizedPosition(c.start);
        // Sets the flag that a pointer press would set; the next test covers the press and release
        // calls themselves.
        left->isDown = c.leftHeld;
        right->isDown = c.rightHeld;
        for (float expected : c.afterFrames) {
            tw.Step();
            EXPECT_NEAR(view->HorizontalNormalizedPosition(), expected, 1e-5f) << "start " << c.start;
        }
    }
}

TEST(ScrollButtonCheck, IsDownBetweenPressAndRelease) {
    // Needs no world or entity, since the two calls only switch the flag.
    game::ScrollButtonCheck check;
    check.OnPointerDown();
    EXPECT_TRUE(check.isDown);
    check.OnPointerUp();
    EXPECT_FALSE(check.isDown);
}

TEST(RotateTotarget, MovesTowardThePointerAndKeepsItsPlaceOnIt) {
    TestWorld tw({}, 1234, kFrame);
    Entity *onIt = nullptr, *beside = nullptr;
    tw.LoadCodeScene("World", [&](World& w) {
        MainCamera(w);
        onIt = &w.CreateEntity("OnIt");
        onIt->GetTransform().SetPosition({0, 0, 0});
        beside = &w.CreateEntity("Beside");
        // Starts at depth 5 to show that moving also brings the object to the pointer's depth of
        // 0.
        beside->GetTransform().SetPosition({0, -2, 5});
        for (Entity* e : {onIt, beside}) {
            auto& r = e->AddComponent<game::RotateTotarget>();
            r.rotationSpeed = 2;
            r.moveSpeed = 4;
        }
    });
    Input::PointerMove({960, 540});  // the screen centre: world (0, 0)
    tw.Step();
    // An object already on the pointer has no direction to move in and must stay exactly where it
    // is.
    EXPECT_EQ(onIt->GetTransform().Position(), Vec3(0, 0, 0));
    EXPECT_NEAR(beside->GetTransform().Position().y, -1, 1e-5f);  // 4 units/s for a quarter second
    EXPECT_EQ(beside->GetTransform().Position().z, 0);
    // The pointer is straight above, at 90 degrees, and speed 2 over a quarter second turns half
    // of the way from 0.
    EXPECT_NEAR(EulerZ(beside->GetTransform().Rotation()), 45, 0.5f);  // halfway toward 90
    tw.Step();
    // One unit was left and one step covers one unit, so it arrives without passing the target.
    EXPECT_EQ(beside->GetTransform().Position(), Vec3(0, 0, 0));  // lands on the pointer
}

TEST(Tentacules, TrailsFromTheHeadAndSettlesAtItsSpacing) {
    TestWorld tw({}, 1234, 1.0f / 60.0f);
    game::Tentacules* t = nullptr;
    LineRenderer* line = nullptr;
    tw.LoadCodeScene("World", [&](World& w) {
        auto& head = w.CreateEntity("Head");
        head.GetTransform().SetPosition({1, 2, 0});
        auto& e = w.CreateEntity("Tentacle");
        line = &e.AddComponent<LineRenderer>();
        t = &e.AddComponent<game::Tentacules>();
        // Set through the registry, with the line and the head given as scene references.
        SetFields(*t, R"({"length": 4, "lineRend": "#Tentacle:LineRenderer", "targetDir": "#Head",
                          "targetDist": 0.5, "smoothSpeed": 0.05})");
    });
    tw.Step();
    EXPECT_EQ(line->PositionCount(), 4);
    // The first point sits on the head at once, while the others catch up over later frames.
    EXPECT_EQ(line->GetPosition(0), Vec3(1, 2, 0));
    EXPECT_LT(line->GetPosition(3).x, 1.0f);  // still on its way from the origin
    tw.StepSeconds(3);
    for (int i = 0; i < 4; ++i) {
        // After three seconds the points lie 0.5 apart along x from the head: 1, 1.5, 2 and 2.5,
        // all at y 2.
        EXPECT_NEAR(line->GetPosition(i).x, 1 + 0.5f * i, 1e-3f) << i;
        EXPECT_NEAR(line->GetPosition(i).y, 2, 1e-3f) << i;
    }
}

TEST(Tentacules, ALengthBelowOneReportsOnceAndDrawsNothing) {
    TestWorld tw({}, 1234, kFrame);
    LineRenderer* line = nullptr;
    tw.LoadCodeScene("World", [&](World& w) {
        auto& head = w.CreateEntity("Head");
        auto& e = w.CreateEntity("Tentacle");
        line = &e.AddComponent<LineRenderer>();
        auto& t = e.AddComponent<game::Tentacules>();
        // The references are valid and length is left at its default, so the length is the only
        // thing to report.
        t.lineRend = line;
        t.targetDir = &head;
    });
    tw.Step(3);
    EXPECT_EQ(tw.CountLogged("Tentacules on \"Tentacle\"", LogLevel::Error), 1);
    // No points may be set on the line when the length is rejected.
    EXPECT_EQ(line->PositionCount(), 0);
}

TEST(CameraViewportHandler, FitsTheConstrainedAxisAndPlacesTheAnchors) {
    using C = game::CameraViewportHandler::Constraint;
    struct Case {
        C constraint;
        float units, ortho, width, height;
    };
    // A 1920x1080 screen: aspect 16/9.
    for (const Case c : {Case{C::Landscape, 16, 4.5f, 16, 9}, Case{C::Portrait, 10, 5, 160.0f / 9.0f, 10}}) {
        TestWorld tw({}, 1234, kFrame);
        Camera* camera = nullptr;
        tw.LoadCodeScene("World", [&](World& w) {
            // Away from the origin, so anchors that ignored the camera's position would fail.
            camera = &MainCamera(w, {2, 1, -10});
            auto& h = camera->GetEntity().AddComponent<game::CameraViewportHandler>();
            h.UnitsSize = c.units;
            h.constraint = c.constraint;
        });
        // No frame has been stepped, so the handler must register itself and compute its fit while
        // the scene loads.
        ASSERT_TRUE(game::CameraViewportHandler::Instance);
        const auto& h = *game::CameraViewportHandler::Instance;
        EXPECT_NEAR(camera->orthographicSize, c.ortho, 1e-4f);
        EXPECT_NEAR(h.Width(), c.width, 1e-4f);
        EXPECT_NEAR(h.Height(), c.height, 1e-4f);
        // Edges lie half the view away from the camera centre (2, 1). For the landscape case they
        // are -6, 10, -3.5 and 5.5.
        const float l = 2 - c.width / 2, r = 2 + c.width / 2, b = 1 - c.height / 2, t = 1 + c.height / 2;
        // Every anchor is expected at z 0, although the camera is at z -10.
        const std::vector<std::pair<Vec3, Vec3>> anchors = {
            {h.BottomLeft(), {l, b, 0}},   {h.BottomCenter(), {2, b, 0}}, {h.BottomRight(), {r, b, 0}},
            {h.MiddleLeft(), {l, 1, 0}},   {h.MiddleCenter(), {2, 1, 0}}, {h.MiddleRight(), {r, 1, 0}},
            {h.TopLeft(), {l, t, 0}},      {h.TopCenter(), {2, t, 0}},    {h.TopRight(), {r, t, 0}}};
        for (size_t i = 0; i < anchors.size(); ++i)
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(anchors[i].first[k], anchors[i].second[k], 1e-4f) << i;
    }
}

namespace {
// Shows an entity in its first Update: a handler that appears after the anchors' first frame.
struct ShowLater : Component {
    Ref<Entity> target;
    void Update() override {
        if (target) target->SetActive(true);
    }
};
}  // namespace

TEST(AnchorObject, WaitsForALateHandlerLogsTheFramesAndAnchors) {
    TestWorld tw({}, 1234, kFrame);
    Entity* pinned = nullptr;
    tw.LoadCodeScene("World", [&](World& w) {
        Camera& camera = MainCamera(w);
        auto& h = camera.GetEntity().AddComponent<game::CameraViewportHandler>();
        h.UnitsSize = 10;
        // Keeps the handler from registering during the load, so the anchor finds none at first.
        camera.GetEntity().SetActive(false);
        pinned = &w.CreateEntity("Corner");
        auto& a = pinned->AddComponent<game::AnchorObject>();
        a.anchorType = game::AnchorObject::AnchorType::TopRight;
        a.anchorOffset = {-1, -0.5f, 0};
        // Activates the camera in its own first Update, which makes the anchor wait exactly one
        // frame.
        w.CreateEntity("Later").AddComponent<ShowLater>().target = &camera.GetEntity();
    });
    tw.Step();
    // The text is compared word for word, including its spelling and the frame count.
    EXPECT_TRUE(tw.Logged("CameraAnchor found CameraFit instance after waiting 1 frame(s). You might want to "
                          "check that CameraFit has an earlie execution order."));
    const Vec3 p = pinned->GetTransform().Position();
    // A view 10 units high is 160/9 wide, so its right edge is at 80/9, about 8.89. The offset of
    // -1 gives 7.89, and the top edge 5 less 0.5 gives 4.5.
    EXPECT_NEAR(p.x, 80.0f / 9.0f - 1, 1e-4f);
    EXPECT_NEAR(p.y, 4.5f, 1e-4f);
}

TEST(AnchorObject, AHandlerAlreadyThereAnchorsWithoutALogAndAnUnknownTypeMovesNothing) {
    TestWorld tw({}, 1234, kFrame);
    Entity *pinned = nullptr, *odd = nullptr;
    tw.LoadCodeScene("World", [&](World& w) {
        MainCamera(w).GetEntity().AddComponent<game::CameraViewportHandler>().UnitsSize = 10;
        pinned = &w.CreateEntity("Bottom");
        pinned->AddComponent<game::AnchorObject>().anchorType = game::AnchorObject::AnchorType::BottomCenter;
        odd = &w.CreateEntity("Odd");
        odd->GetTransform().SetPosition({3, 3, 3});
        // 9 matches no anchor type, so this entity must keep its authored position.
        odd->AddComponent<game::AnchorObject>().anchorType = static_cast<game::AnchorObject::AnchorType>(9);
    });
    tw.Step();
    // The view is 10 high and centred on the origin, so its bottom centre is at y -5.
    EXPECT_EQ(pinned->GetTransform().Position(), Vec3(0, -5, 0));
    EXPECT_EQ(odd->GetTransform().Position(), Vec3(3, 3, 3));
    // The waiting message belongs only to a handler that appears late; here it exists before the
    // first frame.
    EXPECT_FALSE(tw.LoggedContaining("CameraAnchor", LogLevel::Info));
}
