/*
 * Steps a test world and checks what tweens, sequences and shakes write through their setters, and
 * how they end: completed, killed, or killed because their target was destroyed. Most tests create
 * tweens, advance whole frames and compare with values worked out by hand. The manager drives the
 * tweens, so many are created without keeping the returned pointer. Completion runs callbacks and
 * leaves the end value, while a kill runs none and leaves the value where it was, except that a
 * shake goes back to its start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {
struct Host : Component {};

// Quarter-second frames keep the timelines exact in binary floating point.
struct TweenFixture : ::testing::Test {
    TestWorld tw{{}, 1234, 0.25f};
    Host* host = nullptr;
    Entity* other = nullptr;
    TweenFixture() {
        tw.LoadCodeScene("S", [&](World& w) {
            host = &w.CreateEntity("Host").AddComponent<Host>();
            other = &w.CreateEntity("Other");
        });
    }
};

// Sets linear easing unless told otherwise, because the engine's own default is out-quad and would
// make the expected values harder to follow. Both lambdas hold v by reference, so v must live as
// long as the tween is updated.
std::shared_ptr<FloatTween> Track(float& v, float end, float duration, Ease ease = Ease::Linear) {
    auto t = Tweens::To<float>([&v] { return v; }, [&v](float x) { v = x; }, end, duration);
    t->SetEase(ease);
    return t;
}
}  // namespace

TEST_F(TweenFixture, SequencePlacesAppendedAndJoinedMembersOnTheTimeline) {
    struct Case {
        const char* name;
        float bDuration;
        bool bJoined;
        float cDuration;
        bool cJoined;
        float cStart;
        float length;
    };
    // Append places a member at the end of the timeline, and Join places it at the start of the
    // last appended one. First case: A 0-1, B 0-0.5, C 1-3, length 3. Second case: A 0-1, B 1-2, C
    // 1-1.5, length 2.
    const Case cases[] = {
        {"B joined, C appended", 0.5f, true, 2.0f, false, 1.0f, 3.0f},
        {"B appended, C joined", 1.0f, false, 0.5f, true, 1.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float a = 0, b = 0, cv = 0;
        auto seq = Tweens::NewSequence();
        auto ta = Track(a, 1, 1.0f), tb = Track(b, 1, c.bDuration), tc = Track(cv, 1, c.cDuration);
        seq->Append(ta);
        c.bJoined ? seq->Join(tb) : seq->Append(tb);
        c.cJoined ? seq->Join(tc) : seq->Append(tc);
        EXPECT_FLOAT_EQ(seq->StartOf(*tc), c.cStart);
        EXPECT_FLOAT_EQ(seq->Duration(), c.length);

        // Stops one frame before C's start. In both cases that is 0.75 s, or three frames.
        tw.StepSeconds(c.cStart - 0.25);
        EXPECT_FALSE(tc->HasStarted());
        tw.Step(2);  // cStart + 0.25
        // C has run for 0.25 s: 0.25 / 2 = 0.125 in the first case and 0.25 / 0.5 = 0.5 in the
        // second.
        EXPECT_FLOAT_EQ(cv, 0.25f / c.cDuration);
        // Goes on to one frame before the end, 2.75 s of 3 or 1.75 s of 2, so that the sequence is
        // seen active first and completed a frame later.
        tw.StepSeconds(c.length - c.cStart - 0.5);
        EXPECT_TRUE(seq->IsActive());
        tw.Step();
        EXPECT_TRUE(seq->IsCompleted());
        EXPECT_TRUE(ta->IsCompleted() && tb->IsCompleted() && tc->IsCompleted());
        EXPECT_EQ(a, 1.0f);
        EXPECT_EQ(cv, 1.0f);
    }
}

TEST_F(TweenFixture, SequenceIntervalsCallbacksAndEmptySequence) {
    std::vector<std::string> log;
    auto empty = Tweens::NewSequence();
    empty->OnComplete([&] { log.push_back("empty"); });
    float v = 0;
    auto seq = Tweens::NewSequence();
    seq->AppendCallback([&] { log.push_back("at 0"); });
    seq->AppendInterval(0.5f);
    seq->AppendCallback([&] { log.push_back("at 0.5@" + std::to_string(v)); });
    seq->Append(Track(v, 1, 0.5f));
    seq->OnComplete([&] { log.push_back("done"); });
    tw.Step();
    EXPECT_TRUE(empty->IsCompleted());
    // A sequence with no members still completes, on its first update, and a callback at time 0
    // also waits for that update instead of running when it is appended.
    EXPECT_EQ(log, (std::vector<std::string>{"empty", "at 0"}));
    tw.Step(3);
    // The callback at 0.5 s comes before the tween that starts at the same moment, so it still
    // sees v at 0. The total is 0.5 + 0.5 = 1 s, reached on the fourth frame.
    EXPECT_EQ(log, (std::vector<std::string>{"empty", "at 0", "at 0.5@0.000000", "done"}));
}

TEST_F(TweenFixture, EasesAtMidTime) {
    // Expected at half time: out-quad gives 1 - 0.5² = 0.75 and out-quint gives 1 - 0.5⁵ =
    // 0.96875.
    const std::pair<Ease, float> cases[] = {
        {Ease::Linear, 0.5f}, {Ease::OutQuad, 0.75f}, {Ease::OutQuint, 1 - 0.03125f}};
    float values[3] = {0, 0, 0};
    float byDefault = 0;
    for (int i = 0; i < 3; ++i) Track(values[i], 1, 1.0f, cases[i].first);
    Tweens::To<float>([&] { return byDefault; }, [&](float x) { byDefault = x; }, 1.0f, 1.0f);
    tw.Step(2);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(values[i], cases[i].second) << "ease " << i;
    EXPECT_FLOAT_EQ(byDefault, 0.75f);  // out-quad is the default
}

TEST_F(TweenFixture, StartValueIsTakenAtFirstUpdateAndNewestTweenWins) {
    float v = 0;
    auto t = Track(v, 10, 1.0f);
    v = 4;  // changed after the tween was made, before it ran
    tw.Step(2);
    // The start is read as 4 on the first update, so halfway the value is 4 + (10 - 4) × 0.5 = 7.
    // Had it been read at creation, the result would be 5.
    EXPECT_FLOAT_EQ(v, 7);
    EXPECT_FLOAT_EQ(t->StartValue(), 4);

    float shared = 0;
    Track(shared, 100, 1.0f);
    Tweens::FromTo<float>([&](float x) { shared = x; }, 50.0f, 60.0f, 1.0f)->SetEase(Ease::Linear);
    tw.Step(2);
    // Both tweens write the same float. The older one alone would be at 50 halfway, the newer is
    // at 50 + 10 × 0.5 = 55, and its value is the one that stands.
    EXPECT_FLOAT_EQ(shared, 55);
}

TEST_F(TweenFixture, UnscaledTweensAndSequencesRunAtTimeScaleZero) {
    float scaled = 0, unscaled = 0, nested = 0;
    Track(scaled, 1, 1.0f);
    Track(unscaled, 1, 1.0f)->SetUpdate(true);
    auto outer = Tweens::NewSequence();
    outer->SetUnscaled();
    auto inner = Tweens::NewSequence();
    inner->Append(Track(nested, 1, 1.0f));  // its own (scaled) setting does not count inside
    outer->Append(inner);
    Time::SetTimeScale(0);
    tw.Step(2);
    EXPECT_EQ(scaled, 0);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    // Neither the inner sequence nor its tween was made unscaled. They advance because the
    // outermost sequence's clock drives everything inside it.
    EXPECT_FLOAT_EQ(nested, 0.5f);
    tw.Step(2);
    EXPECT_EQ(unscaled, 1);
    EXPECT_TRUE(outer->IsCompleted());
    EXPECT_EQ(scaled, 0);
}

TEST_F(TweenFixture, KillAllEndsWaitsWithoutCompletion) {
    float v = 0, member = 0;
    bool completed = false;
    std::vector<std::string> log;
    auto t = Track(v, 1, 1.0f);
    t->OnComplete([&] { completed = true; });
    auto seq = Tweens::NewSequence();
    auto inSeq = Track(member, 1, 1.0f);
    seq->Append(inSeq);
    // The tween and the name are taken by value because the coroutine is suspended long after the
    // caller's temporaries are gone. Parameters live in its frame, so both are still valid when it
    // resumes.
    auto waiter = [](std::shared_ptr<Tween> tween, std::vector<std::string>& l, std::string name) -> Routine {
        co_await tween->WaitForCompletion();
        l.push_back(name + "@" + std::to_string(Time::FrameCount()));
    };
    host->StartRoutine(waiter(t, log, "tween"));
    host->StartRoutine(waiter(inSeq, log, "member"));
    tw.Step();
    Tweens::Manager().KillAll();
    // The kill does not resume the waiting routines on the spot. They continue in the next frame,
    // and waiting on a member of a sequence behaves like waiting on a free tween.
    uint64_t killFrame = Time::FrameCount();
    EXPECT_TRUE(t->IsKilled() && seq->IsKilled() && inSeq->IsKilled());
    tw.Step(4);
    EXPECT_FALSE(completed);
    // One frame of a linear one-second tween gives 0.25. Killing neither jumps to the end nor goes
    // back to the start.
    EXPECT_FLOAT_EQ(v, 0.25f);
    EXPECT_FLOAT_EQ(member, 0.25f);
    std::string next = std::to_string(killFrame + 1);
    EXPECT_EQ(log, (std::vector<std::string>{"tween@" + next, "member@" + next}));
    EXPECT_EQ(Tweens::Manager().ActiveCount(), 0u);
}

TEST_F(TweenFixture, CompleteAllOfOneTargetJumpsToTheEnd) {
    int completions = 0;
    auto mine = Tweens::DoMove(host->GetEntity(), Vec3(10, 0, 0), 1.0f);
    mine->OnComplete([&] { ++completions; });
    auto theirs = Tweens::DoMove(*other, Vec3(0, 10, 0), 1.0f);
    tw.Step();
    // Selects tweens by the address of their target entity. The end position and the callback are
    // both in effect when the call returns, with no further step.
    Tweens::Manager().CompleteAll(&host->GetEntity());
    EXPECT_EQ(host->GetTransform().Position(), Vec3(10, 0, 0));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(mine->IsCompleted());
    EXPECT_TRUE(theirs->IsActive());
    EXPECT_LT(other->GetTransform().Position().y, 10);
}

TEST_F(TweenFixture, TweenOfADestroyedTargetEndsQuietly) {
    bool completed = false;
    auto t = Tweens::DoLocalMove(*other, Vec3(5, 5, 0), 1.0f);
    t->OnComplete([&] { completed = true; });
    float v = 0;
    auto free = Track(v, 1, 1.0f);  // no target: unaffected
    tw.Step();
    engine::Destroy(other);
    // The fixture's pointer would dangle after the destruction, so it is cleared.
    other = nullptr;
    tw.Step(4);
    EXPECT_TRUE(t->IsKilled());
    EXPECT_FALSE(completed);
    EXPECT_TRUE(free->IsCompleted());
}

TEST(TweenShake, EndsExactlyAtItsStartWithFadingOffsets) {
    TestWorld tw;  // 60 frames a second
    Entity* cam = nullptr;
    tw.LoadCodeScene("S", [&](World& w) { cam = &w.CreateEntity("Camera"); });
    Transform& tr = cam->GetTransform();
    const Vec3 start(1, 2, -10);
    const Quat rot = RotationZ(30);
    tr.SetLocalPosition(start);
    tr.SetLocalRotation(rot);
    auto shake = Tweens::DoShakePosition(tr, 0.3f, 0.5f, 10, 90);
    auto turn = Tweens::DoShakeRotation(tr, 0.3f, 3.0f, 10, 90);
    bool moved = false;
    // 0.3 s is 18 frames at 60 a second, so the shake is still running through all 17 of these
    // steps. The two steps after the loop finish it.
    for (int i = 0; i < 17; ++i) {
        tw.Step();
        Vec3 off = tr.LocalPosition() - start;
        // Remembers whether there was any visible movement. Without it, a shake that did nothing
        // would pass every bound in this loop.
        moved = moved || glm::length(off) > 0.05f;
        EXPECT_LE(glm::length(off), 0.5f + 1e-4f);
        EXPECT_EQ(off.z, 0);
    }
    EXPECT_TRUE(moved);
    // vibrato × duration offsets, strength fading linearly, each turned at most `randomness` degrees.
    const auto& offsets = shake->Offsets();
    // 10 × 0.3 = 3 offsets, with lengths 0.5, 0.333 and 0.167. The index is unsigned, but it stays
    // below 3, so 3 - i can't wrap around.
    ASSERT_EQ(offsets.size(), 3u);
    for (size_t i = 0; i < offsets.size(); ++i) {
        EXPECT_NEAR(glm::length(offsets[i]), 0.5f * (3 - i) / 3.0f, 1e-5f);
        if (i > 0) {
            float cosTurn = glm::dot(glm::normalize(offsets[i]), glm::normalize(offsets[i - 1]));
            // A turn of at most 90 degrees means that the cosine isn't negative. The small margin
            // allows for rounding.
            EXPECT_GE(cosTurn, -1e-5f);
        }
    }
    tw.Step(2);
    EXPECT_TRUE(shake->IsCompleted() && turn->IsCompleted());
    // Compared exactly: the start values have to be restored as they were, since adding and
    // removing offsets could leave a rounding error.
    EXPECT_EQ(tr.LocalPosition(), start);
    EXPECT_EQ(tr.LocalRotation(), rot);
}

// A killed shake, alone, on top of another or inside a sequence, leaves nothing displaced; a shake
// killed before it started writes nothing.
TEST(TweenShake, KilledShakeGoesBackToWhereItStarted) {
    TestWorld tw;
    Entity* cam = nullptr;
    tw.LoadCodeScene("S", [&](World& w) { cam = &w.CreateEntity("Camera"); });
    Transform& tr = cam->GetTransform();
    const Vec3 home(1, 2, -10);
    const Quat rot = RotationZ(30);
    tr.SetLocalPosition(home);
    tr.SetLocalRotation(rot);
    Vec3 value(5, 5, 0);
    const Vec3 valueHome = value;
    auto older = Tweens::DoShakePosition(tr, 0.3f, 0.5f, 10, 90);
    Tweens::DoShakeRotation(tr, 0.3f, 3.0f, 10, 90);
    auto inSequence = Tweens::NewSequence();
    inSequence->Append(Tweens::DoShake([&] { return value; }, [&](Vec3 v) { value = v; }, 0.3f, Vec2(50, 50)));
    tw.StepSeconds(0.05);
    auto newer = Tweens::DoShakePosition(tr, 0.3f, 0.5f, 10, 90);  // starts from a displaced point
    tw.StepSeconds(0.05);
    ASSERT_NE(tr.LocalPosition(), home);
    ASSERT_NE(value, valueHome);

    Tweens::Manager().KillAll();
    EXPECT_TRUE(older->IsKilled() && newer->IsKilled());
    // The newer shake started from a point already displaced by the older one, so going back to
    // its own start would not be enough. The final position must be where the older one began.
    EXPECT_EQ(tr.LocalPosition(), home);
    EXPECT_EQ(tr.LocalRotation(), rot);
    EXPECT_EQ(value, valueHome);

    tr.SetLocalPosition(Vec3(7, 7, 0));
    auto unstarted = Tweens::DoShakePosition(tr, 0.3f, 0.5f);
    unstarted->Kill();
    // The shake had no update, so it took no start position. Killing it must leave the transform
    // as it was set.
    EXPECT_EQ(tr.LocalPosition(), Vec3(7, 7, 0));
}

TEST_F(TweenFixture, ExceptionInACompletionCallbackIsLoggedAndContained) {
    float a = 0, b = 0;
    bool secondRan = false;
    Track(a, 1, 0.25f)->OnComplete([] { throw std::runtime_error("fade end broke"); });
    Track(b, 1, 0.25f)->OnComplete([&] { secondRan = true; });
    tw.Step();
    EXPECT_TRUE(tw.LoggedContaining("fade end broke", LogLevel::Error));
    // Both tweens end in the same frame, and the first one's callback throws. The second one's
    // callback has to run all the same.
    EXPECT_TRUE(secondRan);
    EXPECT_EQ(b, 1);
}

TEST_F(TweenFixture, ASetterMayKillEveryTweenIncludingItsOwn) {
    float v = 0;
    std::string captured = "kept alive by the setter";
    auto t = Tweens::To<float>([&] { return v; },
                               [&v, captured](float x) {
                                   v = x;
                                   // This kills the tween whose setter is still running, so the
                                   // lambda and its captured string must stay alive until it
                                   // returns. The product below is zero, so it reads the string
                                   // without changing v.
                                   Tweens::Manager().KillAll();
                                   v += static_cast<float>(captured.size()) * 0;  // still reads its capture
                               },
                               1.0f, 1.0f);
    tw.Step(2);
    EXPECT_TRUE(t->IsKilled());
    EXPECT_GT(v, 0);
}

TEST_F(TweenFixture, FadeMovesOnlyAlphaKeepingTheColourAsTaken) {
    for (bool explicitStart : {false, true}) {
        SCOPED_TRACE(explicitStart ? "from alpha 0" : "from current alpha");
        Color c(0.2f, 0.4f, 0.6f, 1.0f);
        auto fade = Tweens::DoFade([&] { return c; }, [&](Color v) { c = v; }, 0.0f, 1.0f);
        fade->SetEase(Ease::Linear);
        if (explicitStart) fade->From(0.5f);
        tw.Step(2);
        // Without From the alpha goes from 1 to 0 and is 0.5 halfway. With From(0.5) it goes from
        // 0.5 to 0 and is 0.25. Red, green and blue stay the same in both.
        EXPECT_EQ(c, Color(0.2f, 0.4f, 0.6f, explicitStart ? 0.25f : 0.5f));
    }
}
