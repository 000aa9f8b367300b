/*
 * Steps a world in quarter-second frames and compares positions, alpha and frame numbers with the
 * timelines expected of three UI animation components. SlideScene turns the records from MoveOf
 * and HolderOf into an AnimateUi with its elements and a target, and EnableProbe and Caller note
 * the frames in which the target appears and the waiting routine resumes. A run started through
 * Caller belongs to the caller's object, while one started by RunAnimation belongs to the
 * animation's own object, which decides what hiding that object stops. Several tests freeze the
 * time scale first to show that the movement follows real time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/presentation/AnimatePanel.h"
#include "game/presentation/AnimateUi.h"
#include "game/presentation/AnimationUI.h"
#include "support/SceneFields.h"
#include "support/TestWorld.h"

using namespace engine;
using game::AnimatePanel;
using game::AnimateUi;
using game::AnimationUI;
using testing_support::SetFields;
using testing_support::TestWorld;

namespace {

constexpr float kFrame = 0.25f;  // quarter seconds keep the timelines exact

// Remembers the frame in which its object was last shown.
struct EnableProbe : Component {
    // Overwritten on each enable, so a value left from building the scene gives way to the frame
    // of the final action.
    uint64_t enabledAt = 0;
    void OnEnable() override { enabledAt = Time::FrameCount(); }
};

// Runs an animation as its own routine and waits for it, as the play controller does.
struct Caller : Component {
    uint64_t resumedAt = 0;
    // The routine takes its Ref by value, because a coroutine keeps by-value parameters in its own
    // frame across suspensions.
    void Play(AnimateUi& a) { StartRoutine(Run(Ref<AnimateUi>(a))); }
    Routine Run(Ref<AnimateUi> a) {
        // StartRoutine is called on this component, so the animation's routine is owned by the
        // caller and goes on when the animation's object is hidden.
        co_await StartRoutine(a->RunAnimationRoutine());
        resumedAt = Time::FrameCount();
    }
};

// One step of an animation together with the start, in seconds, that the timeline should give it.
struct Holder {
    float duration;
    bool simultaneous;
    float expectedStart;
    bool empty = false;
};

// The element must be a child of "Canvas" with a UiRect: "E0" becomes "#Canvas/E0:UiRect".
Json MoveOf(const std::string& element, Vec3 from, Vec3 to) {
    return {{"element", "#Canvas/" + element + ":UiRect"},
            {"startPosition", {from.x, from.y, from.z}},
            {"endPosition", {to.x, to.y, to.z}}};
}

// An empty moves array makes a holder without elements.
Json HolderOf(float duration, bool simultaneous, Json moves) {
    return {{"name", "step"},
            {"duration", duration},
            {"playSimultaneously", simultaneous},
            {"animationData", moves}};
}

// A canvas with elements E0..En-1, an animation on "Anim" that shows "Target" afterwards, and a caller.
struct SlideScene {
    // The raw pointers below point into the scene loaded in this world, so they hold only while
    // that scene stays loaded.
    TestWorld tw{{}, 1234, kFrame};
    AnimateUi* anim = nullptr;
    Caller* caller = nullptr;
    EnableProbe* target = nullptr;
    std::vector<UiRect*> elements;

    // A playType of 0 starts the animation on enable and 1 waits for a call; an action of 0 shows
    // the target at the end and 1 hides it.
    SlideScene(int elementCount, std::function<Json()> holders, int playType = 1, int action = 0) {
        tw.LoadCodeScene("Slides", [&](World& w) {
            auto& canvas = w.CreateEntity("Canvas");
            for (int i = 0; i < elementCount; ++i) {
                auto& r = w.CreateEntity("E" + std::to_string(i), &canvas).AddComponent<UiRect>();
                // A position that no test uses as a start or an end, so the jump to the start can
                // be told from no move at all.
                r.SetAnchoredPosition3D({-7, -7, 0});
                elements.push_back(&r);
            }
            auto& t = w.CreateEntity("Target");
            target = &t.AddComponent<EnableProbe>();
            t.SetActive(false);
            caller = &w.CreateEntity("Caller").AddComponent<Caller>();
            anim = &w.CreateEntity("Anim").AddComponent<AnimateUi>();
            Json fields = {{"animationPlayType", playType},
                           {"actionAfterAnimationFinished", action},
                           {"affectedObject", "#Target"},
                           {"animationHolders", holders()}};
            // Runs after the canvas, its elements and the target exist, so the references can be
            // found, and inside the build, so a self-starting animation has its data when the
            // scene wakes.
            SetFields(*anim, fields.dump());
        });
    }
    float X(int i) const { return elements[i]->AnchoredPosition3D().x; }
};

}  // namespace

TEST(AnimateUi, HoldersPlayOnTheirTimelineOnRealTimeAndTheCallerResumesAFrameAfterTheAction) {
    struct Case {
        const char* name;
        std::vector<Holder> holders;
        float length;
    };
    // A joined holder starts together with the holder before it; an appended one starts when
    // everything so far has ended. In the first case A and B start at 0 and C at 1, where A ends,
    // so the length is 1 + 2 = 3. In the last case the 3 s of the empty holder add nothing: 1 + 1
    // = 2.
    const Case cases[] = {
        {"B joined, C appended", {{1, false, 0}, {0.5f, true, 0}, {2, false, 1}}, 3},
        {"B appended, C joined", {{1, false, 0}, {1, false, 1}, {0.5f, true, 1}}, 2},
        {"first holder joined starts at 0", {{1, true, 0}, {0.5f, false, 1}}, 1.5f},
        {"a holder without elements takes no time", {{1, false, 0}, {3, false, 1, true}, {1, false, 1}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.holders.size());
        SlideScene s(n, [&] {
            Json holders = Json::array();
            for (int i = 0; i < n; ++i) {
                Json moves = Json::array();
                if (!c.holders[i].empty)
                    moves.push_back(MoveOf("E" + std::to_string(i), {0, 0, 0}, {100, 0, 0}));
                holders.push_back(HolderOf(c.holders[i].duration, c.holders[i].simultaneous, moves));
            }
            return holders;
        });
        Time::SetTimeScale(0);  // paused: the slides still play
        const uint64_t f0 = Time::FrameCount();
        s.caller->Play(*s.anim);
        for (int i = 0; i < n; ++i) {
            // No move refers to this holder's element, so it stays where the scene put it.
            if (c.holders[i].empty) continue;
            EXPECT_EQ(s.X(i), 0) << "every element jumps to its start at once";
        }

        // The division is exact, so the cast drops nothing: 1.5 s give 6 frames.
        const int frames = static_cast<int>(c.length / kFrame);
        for (int f = 1; f <= frames; ++f) {
            s.tw.Step();
            const float t = f * kFrame;
            for (int i = 0; i < n; ++i) {
                const Holder& h = c.holders[i];
                if (h.empty) continue;
                SCOPED_TRACE("holder " + std::to_string(i) + " at " + std::to_string(t));
                // At its exact start time a move has made no progress yet. With a start of 1 and a
                // duration of 2, x is 0 up to frame 4, between 0 and 100 in frames 5 to 11, and
                // 100 from frame 12.
                if (t <= h.expectedStart) {
                    EXPECT_EQ(s.X(i), 0);
                } else if (t < h.expectedStart + h.duration) {
                    EXPECT_TRUE(s.X(i) > 0 && s.X(i) < 100) << s.X(i);
                } else {
                    EXPECT_EQ(s.X(i), 100);
                }
            }
            // Holds for the last frame of the sequence too, since the action comes one frame
            // later.
            EXPECT_FALSE(s.target->GetEntity().ActiveSelf());
        }
        s.tw.Step(2);
        // For a length of 3 s this is 12 frames, so the action falls in f0 + 13 and the caller
        // resumes in f0 + 14.
        EXPECT_EQ(s.target->enabledAt, f0 + frames + 1) << "the action follows the sequence's end";
        EXPECT_EQ(s.caller->resumedAt, f0 + frames + 2) << "the caller resumes one frame after the action";
        EXPECT_EQ(Time::TimeScale(), 0) << "the run never touches the time scale";
    }
}

TEST(AnimateUi, LaterPlacementWinsAndMovesStartFromTheDataNotTheElement) {
    SlideScene s(1, [] {
        return Json::array({HolderOf(1, false, Json::array({MoveOf("E0", {10, 0, 0}, {20, 0, 0})})),
                            HolderOf(1, false, Json::array()),
                            HolderOf(1, false, Json::array({MoveOf("E0", {30, 5, 1}, {40, 5, 1})}))});
    });
    s.anim->RunAnimation();
    // All holders place their elements when the run starts, in order, so the third holder's start
    // replaces the first one's.
    EXPECT_EQ(s.elements[0]->AnchoredPosition3D(), Vec3(30, 5, 1));
    // A quarter of the way from 10 to 20 lies below 20; a move from the element's own x of 30
    // would still be above it.
    s.tw.Step();  // holder 1 plays from its own start, not from where the element stands
    EXPECT_GT(s.X(0), 10);
    EXPECT_LT(s.X(0), 20);
}

TEST(AnimateUi, EmptyAnimationWithDoNothingAndNoAffectedObjectStillFinishes) {
    TestWorld tw{{}, 1234, kFrame};
    AnimateUi* anim = nullptr;
    Caller* caller = nullptr;
    tw.LoadCodeScene("Empty", [&](World& w) {
        caller = &w.CreateEntity("Caller").AddComponent<Caller>();
        anim = &w.CreateEntity("Anim").AddComponent<AnimateUi>();
        // Set while the scene is being built, so the animation does not start by itself on waking
        // and Caller makes the only run.
        anim->animationPlayType = game::AnimationPlayType::ManuallyCalledFromScript;
        anim->actionAfterAnimationFinished = game::ActionAfterAnimationFinished::DoNothing;
    });
    const uint64_t f0 = Time::FrameCount();
    caller->Play(*anim);
    tw.Step(3);
    EXPECT_EQ(caller->resumedAt, f0 + 3);  // ended at the first update, action next frame, done one later
    EXPECT_EQ(tw.ErrorCount(), 0);
}

TEST(AnimateUi, DisablingAnyAnimationKillsEveryTweenAndEndsRunsWithTheirAction) {
    SlideScene s(1, [] {
        return Json::array({HolderOf(2, false, Json::array({MoveOf("E0", {0, 0, 0}, {100, 0, 0})}))});
    });
    Entity& other = s.tw->CreateEntity("Other");
    // This animation has no holders and is never run, yet disabling it must stop the tweens of the
    // others.
    other.AddComponent<AnimateUi>().animationPlayType = game::AnimationPlayType::ManuallyCalledFromScript;

    float value = 0;
    bool completed = false;
    // A tween that belongs to no animation, to show that the kill reaches every tween and not just
    // the slides.
    Tweens::To<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f, 2.0f)->OnComplete([&] {
        completed = true;
    });
    s.caller->Play(*s.anim);
    // Half a second into two tweens of 2 s, so both are under way when they are killed.
    s.tw.Step(2);
    const float x = s.X(0), v = value;
    ASSERT_TRUE(x > 0 && x < 100);

    other.SetActive(false);
    const uint64_t killedIn = Time::FrameCount();
    // Three seconds exceed the 1.5 s that were left, so a tween still alive would have reached its
    // end.
    s.tw.Step(12);
    EXPECT_EQ(s.X(0), x) << "killed moves stay where they are";
    EXPECT_EQ(value, v);
    EXPECT_FALSE(completed) << "no completion action of a killed tween runs";
    EXPECT_EQ(s.target->enabledAt, killedIn + 1) << "the run stops waiting and applies its action";
    EXPECT_EQ(s.caller->resumedAt, killedIn + 2);
}

TEST(AnimateUi, HidingItsObjectStopsItsOwnRunButNotACallersRun) {
    auto oneMove = [] {
        return Json::array({HolderOf(2, false, Json::array({MoveOf("E0", {0, 0, 0}, {100, 0, 0})}))});
    };
    {
        SCOPED_TRACE("own run");
        SlideScene s(1, oneMove);
        // The animation's own object owns this run, so hiding the object ends the routine before
        // it can apply the action.
        s.anim->RunAnimation();
        s.tw.Step(2);
        s.anim->GetEntity().SetActive(false);
        s.tw.Step(12);
        EXPECT_FALSE(s.target->GetEntity().ActiveSelf()) << "the action is never applied";
    }
    {
        SCOPED_TRACE("caller's run");
        SlideScene s(1, oneMove);
        // Hiding the object still kills the tweens, which ends the wait inside the caller's run:
        // the first step applies the action and the second resumes the caller.
        s.caller->Play(*s.anim);
        s.tw.Step(2);
        s.anim->GetEntity().SetActive(false);
        s.tw.Step(2);
        EXPECT_TRUE(s.target->GetEntity().ActiveSelf());
        EXPECT_GT(s.caller->resumedAt, 0u);
    }
}

TEST(AnimateUi, PlaysByItselfOnEveryEnable) {
    SlideScene s(
        1,
        [] {
            return Json::array({HolderOf(0.5f, false, Json::array({MoveOf("E0", {0, 0, 0}, {100, 0, 0})}))});
        },
        /*playType=*/0);
    EXPECT_EQ(s.X(0), 0);  // started when the scene woke
    // Two frames of sliding and one for the action.
    s.tw.Step(3);
    EXPECT_EQ(s.X(0), 100);
    EXPECT_TRUE(s.target->GetEntity().ActiveSelf());

    // Hidden again so that the second run has to show it; otherwise the last check would pass on
    // the first run's result.
    s.target->GetEntity().SetActive(false);
    s.anim->GetEntity().SetActive(false);
    s.anim->GetEntity().SetActive(true);
    // Enabling puts the element back at its start within the call, before any step.
    EXPECT_EQ(s.X(0), 0);
    s.tw.Step(3);
    EXPECT_TRUE(s.target->GetEntity().ActiveSelf());
}

TEST(AnimationUI, CloseAnimationPlaysTheAnimationAsItsOwnRun) {
    SlideScene s(
        1,
        [] {
            return Json::array({HolderOf(0.5f, false, Json::array({MoveOf("E0", {0, 0, 0}, {100, 0, 0})}))});
        },
        1, /*DisableObject=*/1);
    // The action hides the target here, so it has to be visible first.
    s.target->GetEntity().SetActive(true);
    AnimationUI* button = nullptr;
    Entity& host = s.tw->CreateEntity("CloseButton");
    button = &host.AddComponent<AnimationUI>();
    SetFields(*button, R"({"animateUi": "#Anim:AnimateUi"})");
    Time::SetTimeScale(0);

    ASSERT_TRUE(Registry::CallAction(*button, "CloseAnimation"));
    // The slide takes two frames and the third hides the target; the button's routine is still
    // waiting for the animation's and ends in the fourth.
    s.tw.Step(3);
    EXPECT_FALSE(s.target->GetEntity().ActiveSelf());
    EXPECT_EQ(button->RunningRoutineCount(), 1u);  // one more frame
    s.tw.Step();
    EXPECT_EQ(button->RunningRoutineCount(), 0u);
    EXPECT_EQ(Time::TimeScale(), 0);
}

TEST(AnimatePanel, EntranceTimelineOnRealTimeAndHomePositions) {
    TestWorld tw{{}, 1234, kFrame};
    Entity *top0 = nullptr, *top1 = nullptr, *bottom = nullptr, *right = nullptr, *panel = nullptr;
    Image* bg = nullptr;
    // Frozen before the scene loads, because the entrance begins with the load.
    Time::SetTimeScale(0);
    tw.LoadCodeScene("Panel", [&](World& w) {
        top0 = &w.CreateEntity("Top0");
        top1 = &w.CreateEntity("Top1");
        bottom = &w.CreateEntity("Bottom");
        right = &w.CreateEntity("Right");
        top1->GetTransform().SetPosition({100, 0, 0});
        bottom->GetTransform().SetPosition({0, -50, 0});
        right->GetTransform().SetPosition({10, 10, 0});
        auto& bgEntity = w.CreateEntity("Bg");
        bg = &bgEntity.AddComponent<Image>();
        bg->color = Color(0.2f, 0.4f, 0.6f, 1);
        panel = &w.CreateEntity("Panel");
        SetFields(panel->AddComponent<AnimatePanel>(), R"({"panelBg": "#Bg:Image",
            "topToBottomElements": ["#Top0", "#Top1"], "bottomToTopElements": ["#Bottom"],
            "rightToLeftElement": "#Right"})");
    });
    auto pos = [](Entity* e) { return e->GetTransform().Position(); };
    // Stacked on the first element of each group, the right element pushed aside.
    EXPECT_EQ(pos(top0), Vec3(0, 500, 0));
    // The first group waits 500 above its first element, so top1 gives up its own x of 100 for 0.
    // The bottom group waits 150 lower, from -50 to -200, and the right element 600 further right,
    // from 10 to 610.
    EXPECT_EQ(pos(top1), Vec3(0, 500, 0));
    EXPECT_EQ(pos(bottom), Vec3(0, -200, 0));
    EXPECT_EQ(pos(right), Vec3(610, 10, 0));
    EXPECT_EQ(bg->color.a, 0);

    tw.Step(2);  // 0.5 s
    // The fade is over after half a second and ends at this alpha, not at the 1 the image had; the
    // other channels keep their values.
    EXPECT_FLOAT_EQ(bg->color.a, 235.0f / 255.0f);
    EXPECT_FLOAT_EQ(bg->color.g, 0.4f);
    tw.Step(2);  // 1 s: the groups are home, the right element has not moved yet
    EXPECT_EQ(pos(top0), Vec3(0, 0, 0));
    EXPECT_EQ(pos(top1), Vec3(100, 0, 0));
    EXPECT_EQ(pos(bottom), Vec3(0, -50, 0));
    EXPECT_EQ(pos(right), Vec3(610, 10, 0));
    // The right element sets off after the first second, so the fifth frame is the first to move
    // it, and it is home after eight.
    tw.Step();
    EXPECT_LT(pos(right).x, 610);
    tw.Step(3);  // 2 s
    EXPECT_EQ(pos(right), Vec3(10, 10, 0));
    EXPECT_FLOAT_EQ(bg->color.a, 235.0f / 255.0f);

    // Again, after the elements were left elsewhere: groups go to their first homes, the right
    // element to where it is now.
    panel->SetActive(false);
    // Moved while the panel is disabled, since enabling it reads the positions again.
    top0->GetTransform().SetPosition({999, 999, 0});
    bottom->GetTransform().SetPosition({7, 7, 0});
    right->GetTransform().SetPosition({50, 50, 0});
    panel->SetActive(true);
    // The stack uses where top0 is now, 999 + 500 = 1499, although the group later returns to the
    // homes of the first run. The right element's home is read anew, so it waits at 50 + 600 = 650
    // and ends at 50.
    EXPECT_EQ(pos(top1), Vec3(999, 1499, 0));
    EXPECT_EQ(pos(right), Vec3(650, 50, 0));
    tw.Step(8);
    EXPECT_EQ(pos(top0), Vec3(0, 0, 0));
    EXPECT_EQ(pos(top1), Vec3(100, 0, 0));
    EXPECT_EQ(pos(bottom), Vec3(0, -50, 0));
    EXPECT_EQ(pos(right), Vec3(50, 50, 0));
}
