/*
 * Checks that animation clips parse from JSON, report where bad input lies, and drive entities
 * when played by Animation or Animator. The fixture loads a scene whose Panel carries a recording
 * component, then lets a test add its player, so players and receiver sit on known entities before
 * the first step. Playing a clip and stepping time makes named events call the receiver's
 * registered actions, while curves write to the panel or its child. Time scale and the asset
 * content folder are global state, so the tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/Time.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Animator.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Stands in for game code that answers clip events, keeping the calls in the order they arrive.
struct AnimReceiver : Component {
    std::vector<std::string> calls;
    // The frame number is part of the entry, so tests that care only about the call compare its
    // beginning rather than the whole string.
    void OnFadeComplete() { calls.push_back("OnFadeComplete@" + std::to_string(Time::FrameCount())); }
    void Hit(int n) { calls.push_back("Hit" + std::to_string(n)); }
};

}  // namespace

// Clip events name their target by string, so the names given here must match the "method" values
// in the JSON below. Hit takes an int, which comes from the event's "arg".
ENGINE_REGISTER_COMPONENT(AnimReceiver) {
    t.Action("OnFadeComplete", &AnimReceiver::OnFadeComplete);
    t.Action("Hit", &AnimReceiver::Hit);
}

namespace {

// Parses a clip that is meant to be valid. A parse error fails the test with the first message,
// but the result is still returned, so it can be null.
std::shared_ptr<AnimationClip> Clip(const char* json) {
    std::vector<std::string> errors;
    auto clip = AnimationClip::FromJson(Json::parse(json), errors);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
    return clip;
}

struct Anim : ::testing::Test {
    TestWorld tw;
    // Must stay below the world it is built from: it keeps a reference to it and adds a module to
    // it in its constructor.
    ui_test::UiScene ui{tw};
    Entity* e = nullptr;
    AnimReceiver* receiver = nullptr;

    // The panel, its receiver and its child exist before add runs, so a player added there can
    // rely on all three. The pointers e and receiver are null until this has been called.
    void Make(std::function<void(Entity&)> add) {
        ui.Load([&](World&) {
            e = &ui.Element("Panel", {960, 540}, {100, 100});
            receiver = &e->AddComponent<AnimReceiver>();
            ui.Element("Child", {960, 540}, {10, 10}, e);
            add(*e);
        });
    }
};

TEST(AnimationClipFile, ReadsClipsAndReportsBadOnesWithTheirPath) {
    auto clip = Clip(R"({"name": "Pop", "length": 2, "loop": true,
        "curves": [{"path": "Child", "property": "scale", "keys": [{"time": 0, "value": [0]}, {"time": 1, "value": [2]}]}],
        "events": [{"time": 1.5, "method": "Hit", "arg": 3}, {"time": 0.5, "method": "OnFadeComplete"}]})");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "Pop");
    EXPECT_TRUE(clip->loop);
    // Halfway between the keys 0 and 2 gives 1, so values are interpolated linearly.
    EXPECT_EQ(clip->curves[0].Evaluate(0.5f), std::vector<float>{1.0f});
    // Time 5 lies past the last key at 1, and the last value is held instead of being
    // extrapolated.
    EXPECT_EQ(clip->curves[0].Evaluate(5), std::vector<float>{2.0f});
    EXPECT_EQ(clip->events[0].method, "OnFadeComplete");  // in time order
    EXPECT_EQ(clip->events[1].arg, Json(3));

    // wantPath is only the beginning of the expected message: the place in the JSON, with list
    // indices counted from 0. The alpha case fails because that property takes one number and gets
    // two.
    struct Case {
        const char* json;
        const char* wantPath;
    } bad[] = {
        {R"({"curves": [{"property": "colour", "keys": []}]})", "/curves/0/property"},
        {R"({"curves": [{"property": "alpha", "keys": [{"time": 0, "value": [1, 2]}]}]})",
         "/curves/0/keys/0/value"},
        {R"({"length": "long"})", "/length"},
        {R"({"speed": 2})", "/speed"},
    };
    for (auto& c : bad) {
        std::vector<std::string> errors;
        // One bad entry rejects the whole clip, so no half-read clip comes back.
        EXPECT_EQ(AnimationClip::FromJson(Json::parse(c.json), errors), nullptr) << c.json;
        ASSERT_FALSE(errors.empty()) << c.json;
        EXPECT_TRUE(errors[0].starts_with(c.wantPath)) << errors[0];
    }

    // Through the asset cache, as scene data refers to it ("asset:anim/NAME.json").
    TestWorld tw;
    auto dir = std::filesystem::path(tw.DataDir()) / "content";
    std::filesystem::create_directories(dir / "anim");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the asset cache opens it.
    std::ofstream(dir / "anim" / "Fade.json")
        << R"({"length": 1, "events": [{"time": 1, "method": "OnFadeComplete"}]})";
    std::ofstream(dir / "anim" / "Broken.json") << R"({"curves": [{"property": "nope"}]})";
    // The content folder is shared by the whole process. It is restored before the assertions,
    // since a failing ASSERT leaves the test at once and would skip a later restore.
    std::string saved = Assets::ContentDir();
    Assets::SetContentDir(dir.string());
    std::string error;
    auto fade = Assets::Get<AnimationClip>("anim/Fade.json", error);
    auto broken = Assets::Get<AnimationClip>("anim/Broken.json", error);
    Assets::SetContentDir(saved);
    Assets::Clear();
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->name, "Fade");  // named after its file
    EXPECT_EQ(broken, nullptr);
    EXPECT_TRUE(tw.LoggedContaining("unknown property 'nope'", LogLevel::Error));
}

TEST_F(Anim, EventsFireOncePerPassAtTheirTime) {
    auto clip = Clip(R"({"name": "Loop", "length": 1, "loop": true,
        "events": [{"time": 0, "method": "Hit", "arg": 0}, {"time": 0.5, "method": "Hit", "arg": 5}]})");
    Make([&](Entity& en) {
        auto& a = en.AddComponent<Animation>();
        a.clips = {clip};
    });
    tw.Step();
    EXPECT_TRUE(receiver->calls.empty());  // not playing automatically
    ASSERT_TRUE(e->GetComponent<Animation>()->Play("Loop"));
    tw.Step();
    EXPECT_EQ(receiver->calls, std::vector<std::string>{"Hit0"});
    // One frame plus 0.45 s is still short of the event at 0.5.
    tw.StepSeconds(0.45);
    EXPECT_EQ(receiver->calls.size(), 1u);
    tw.StepSeconds(0.1);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Hit0", "Hit5"}));
    // From about 0.55 the clip runs to 1, wraps and goes on to about 0.55 again, crossing the
    // events at 0 and 0.5 once each.
    tw.StepSeconds(1.0);  // one more pass: each fires once more
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Hit0", "Hit5", "Hit0", "Hit5"}));

    // An event nobody answers is reported, and an unknown clip is refused.
    EXPECT_FALSE(e->GetComponent<Animation>()->Play("Nope"));
    EXPECT_TRUE(tw.LoggedContaining("no clip 'Nope'", LogLevel::Error));
}

TEST(AnimationModule, APlayerMadeInAWorldWithoutAnyRunsFromItsFirstFrame) {
    TestWorld tw;
    tw.LoadCodeScene("Empty", [](World& w) { w.CreateEntity("Ground"); });
    tw.Step(3);  // frames with nothing to animate
    Entity& e = tw->CreateEntity("Spawned");
    auto& receiver = e.AddComponent<AnimReceiver>();
    auto& player = e.AddComponent<Animation>();
    player.clips = {Clip(R"({"name": "Hit", "length": 1, "events": [{"time": 0, "method": "Hit", "arg": 1}]})")};
    // Play comes before the player has seen a single frame. The next step must still deliver the
    // event at time 0, and only once.
    ASSERT_TRUE(player.Play("Hit"));
    tw.Step();
    EXPECT_EQ(receiver.calls, std::vector<std::string>{"Hit1"});
}

TEST_F(Anim, CurvesDriveAlphaAnchoredPositionAndActive) {
    auto clip = Clip(R"({"name": "Show", "length": 1, "curves": [
        {"property": "alpha", "keys": [{"time": 0, "value": [0]}, {"time": 1, "value": [1]}]},
        {"property": "anchoredPosition", "keys": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [100, -50]}]},
        {"path": "Child", "property": "active", "keys": [{"time": 0, "value": [0]}, {"time": 0.75, "value": [1]}]}]})");
    Make([&](Entity& en) {
        auto& a = en.AddComponent<Animation>();
        a.clips = {clip};
        a.playAutomatically = true;
    });
    Image* img = e->GetComponent<Image>();
    UiRect* rect = e->GetComponent<UiRect>();
    Entity* child = e->FindChild("Child");
    tw.StepSeconds(0.5);
    // The tolerance leaves room for where the last whole frame falls. At 0.5 s alpha is near 0.5
    // and x near 50.
    EXPECT_NEAR(img->color.a, 0.5f, 0.02f);
    EXPECT_NEAR(rect->AnchoredPosition().x, 50, 2);
    // Interpolating from 0 to 1 over 0.75 s would give about 0.67 here, yet the child stays
    // inactive until the second key is reached.
    EXPECT_FALSE(child->ActiveSelf());
    // The total of 1.1 s overshoots the length of 1. The end values must be met exactly, not left
    // at those of the last frame before the end.
    tw.StepSeconds(0.6);
    EXPECT_FLOAT_EQ(img->color.a, 1);
    EXPECT_NEAR(rect->AnchoredPosition().y, -50, 1e-3f);
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(e->GetComponent<Animation>()->IsPlaying());
    // Once ended the clip no longer holds the values.
    img->color.a = 0.2f;
    tw.Step();
    EXPECT_FLOAT_EQ(img->color.a, 0.2f);
}

TEST_F(Anim, TriggerEntersStateAndRealTimeRunsWhileFrozen) {
    auto fade =
        Clip(R"({"name": "FadeOut", "length": 1, "events": [{"time": 1, "method": "OnFadeComplete"}]})");
    Animator *realAnim = nullptr, *scaledAnim = nullptr;
    Make([&](Entity& en) {
        // Builds two animators that differ only in realTime. The scaled one sits on a child with
        // its own receiver, so the two sets of events can be counted apart.
        for (bool real : {true, false}) {
            auto& holder = real ? en : tw->CreateEntity("Scaled", &en);
            if (!real) holder.AddComponent<AnimReceiver>();
            auto& a = holder.AddComponent<Animator>();
            a.realTime = real;
            // The first state is the one the animator starts in. The third value of FadeOut names
            // the state that follows once its clip has ended.
            a.states = {{"Idle", nullptr, ""}, {"FadeOut", fade, "Done"}, {"Done", nullptr, ""}};
            // This single transition is taken from Idle at first and from Done at the end of the
            // test.
            a.transitions = {{"", "FadeOut", "FadeOut"}};
            (real ? realAnim : scaledAnim) = &a;
        }
    });
    tw.Step();
    EXPECT_EQ(realAnim->CurrentState(), "Idle");
    Time::SetTimeScale(0);
    Registry::CallAction(*realAnim, "SetTrigger", "FadeOut");  // as scene data or a script fires it
    scaledAnim->SetTrigger("FadeOut");
    // A trigger takes effect in the next step, and entering a state doesn't wait for scaled time
    // to pass: both animators change state while frozen.
    tw.Step();
    EXPECT_EQ(realAnim->CurrentState(), "FadeOut");
    EXPECT_EQ(scaledAnim->CurrentState(), "FadeOut");
    tw.StepSeconds(1.1);
    ASSERT_EQ(receiver->calls.size(), 1u);
    EXPECT_TRUE(receiver->calls[0].starts_with("OnFadeComplete"));
    EXPECT_EQ(realAnim->CurrentState(), "Done");
    // The scaled one stands still at time scale 0.
    EXPECT_EQ(scaledAnim->CurrentState(), "FadeOut");
    EXPECT_FLOAT_EQ(scaledAnim->StateTime(), 0);
    EXPECT_TRUE(scaledAnim->GetComponent<AnimReceiver>()->calls.empty());
    Time::SetTimeScale(1);
    // With the scale back at 1 the held clip plays from time 0, so 1.1 s is enough to fire its
    // event at 1 and move on to Done.
    tw.StepSeconds(1.1);
    EXPECT_EQ(scaledAnim->GetComponent<AnimReceiver>()->calls.size(), 1u);
    EXPECT_EQ(scaledAnim->CurrentState(), "Done");

    // A trigger is consumed by its transition: firing it again restarts the state.
    realAnim->SetTrigger("FadeOut");
    tw.Step();
    EXPECT_EQ(realAnim->CurrentState(), "FadeOut");
    tw.StepSeconds(1.1);
    EXPECT_EQ(receiver->calls.size(), 2u);
}

}  // namespace
