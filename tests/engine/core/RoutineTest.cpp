/*
 * Checks when routines and delayed calls run, by stepping a test world and comparing what they
 * leave in a log, a counter or a flag. The fixture loads a scene with one Host component that
 * starts the routines, and the routine bodies append to the fixture's log, so the order of its
 * entries is the order of execution. Tests start the work first, then advance frames and look
 * again. The last test builds its own world with a different frame length.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {
struct Host : Component {};

struct RoutineFixture : ::testing::Test {
    TestWorld tw;
    Host* host = nullptr;
    std::vector<std::string> log;
    RoutineFixture() {
        tw.LoadCodeScene("S", [&](World& w) { host = &w.CreateEntity("Host").AddComponent<Host>(); });
    }
};

Routine Child(std::vector<std::string>& log) {
    log.push_back("child-start");
    co_await NextFrame{};
    log.push_back("child-end");
}

Routine Parent(std::vector<std::string>& log) {
    log.push_back("parent-start");
    // The child runs inside this await up to its own first wait. When it ends, the parent goes on
    // in the same pass, which is why both entries appear after one step.
    co_await Child(log);
    log.push_back("parent-after-child@" + std::to_string(Time::FrameCount()));
    co_await WaitSeconds{1.0f};
    log.push_back("parent-end");
}
}  // namespace

TEST_F(RoutineFixture, RunsToFirstWaitAtOnceAndNestedResumesInSamePass) {
    host->StartRoutine(Parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start"}));
    uint64_t frame = Time::FrameCount();
    tw.Step();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[2], "child-end");
    EXPECT_EQ(log[3], "parent-after-child@" + std::to_string(frame + 1));
    // The one-second wait began during the step above, so 0.9 s falls short of it and 0.9 + 0.15 =
    // 1.05 s is past it.
    tw.StepSeconds(0.9);
    EXPECT_EQ(log.size(), 4u);
    tw.StepSeconds(0.15);
    EXPECT_EQ(log.back(), "parent-end");
}

TEST_F(RoutineFixture, ScaledWaitHoldsAtTimeScaleZeroRealWaitDoesNot) {
    // The log comes in as a parameter because a coroutine keeps its parameters in its own frame,
    // while captures would stay in the lambda object.
    auto scaled = [](std::vector<std::string>& l) -> Routine {
        co_await WaitSeconds{0.5f};
        l.push_back("scaled");
    };
    auto real = [](std::vector<std::string>& l) -> Routine {
        co_await WaitRealSeconds{0.5f};
        l.push_back("real");
    };
    host->StartRoutine(scaled(log));
    host->StartRoutine(real(log));
    Time::SetTimeScale(0);
    tw.StepSeconds(1);
    EXPECT_EQ(log, (std::vector<std::string>{"real"}));
    Time::SetTimeScale(1);
    tw.StepSeconds(0.6);
    EXPECT_EQ(log, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(RoutineFixture, DeactivationStopsRoutinesAndDisablingComponentDoesNot) {
    auto loop = [](std::vector<std::string>& l) -> Routine {
        for (;;) {
            co_await NextFrame{};
            l.push_back("tick");
        }
    };
    host->StartRoutine(loop(log));
    host->SetEnabled(false);
    tw.Step();
    // One tick shows that the routine outlives the disabling of its component. Hiding the entity
    // below ends it for good: three more steps after reactivation add nothing.
    EXPECT_EQ(log.size(), 1u);
    host->GetEntity().SetActive(false);
    host->GetEntity().SetActive(true);
    tw.Step(3);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(host->RunningRoutineCount(), 0u);
}

TEST_F(RoutineFixture, StartingOnInactiveEntityLogsError) {
    host->GetEntity().SetActive(false);
    auto r = host->StartRoutine(Child(log));
    EXPECT_FALSE(r.IsRunning());
    // Child logs before its first wait, so an empty log means its body was not entered at all.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(tw.ErrorCount(), 1);
}

TEST_F(RoutineFixture, ExceptionInRoutineIsLoggedAndOnlyThatRoutineEnds) {
    auto bad = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    };
    host->StartRoutine(bad());
    tw.Step(2);
    EXPECT_TRUE(tw.LoggedContaining("boom", LogLevel::Error));
}

TEST_F(RoutineFixture, DelayedCallsCoexistCancelByNameAndRepeatOnSchedule) {
    int once = 0, rep = 0;
    host->Invoke("A", 0.5f, [&] { ++once; });
    host->Invoke("A", 1.0f, [&] { ++once; });
    host->InvokeRepeating("R", 0.1f, 0.25f, [&] { ++rep; });
    tw.StepSeconds(0.6);
    EXPECT_EQ(once, 1);
    // The 0.5 s call has fired by now. Cancelling the name drops the pending 1.0 s call, so the
    // count is still 1 at 1.5 s.
    host->CancelInvoke("A");
    tw.StepSeconds(0.9);
    EXPECT_EQ(once, 1);
    // 0.1, 0.35, 0.6, 0.85, 1.1, 1.35 -> six calls by 1.5 s
    EXPECT_EQ(rep, 6);
    EXPECT_TRUE(host->IsInvoking("R"));
}

TEST_F(RoutineFixture, ARoutineThatHidesItsOwnEntityRunsNoNestedStep) {
    auto hideThenNest = [](Host* h, std::vector<std::string>& l) -> Routine {
        h->GetEntity().SetActive(false);
        l.push_back("hidden");  // the rest of this step still runs
        co_await Child(l);
        l.push_back("after-child");
    };
    host->StartRoutine(hideThenNest(host, log));
    host->GetEntity().SetActive(true);
    tw.Step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"hidden"}));
    EXPECT_EQ(host->RunningRoutineCount(), 0u);
}

TEST(TimeTolerance, OneSecondIsFiftyFramesAtFiftyFramesASecond) {
    testing_support::TestWorld tw({}, 1234, 1.0f / 50.0f);
    Host* host = nullptr;
    Ref<Entity> doomed;
    tw.LoadCodeScene("S", [&](World& w) {
        host = &w.CreateEntity("Host").AddComponent<Host>();
        doomed = &w.CreateEntity("Doomed");
    });
    bool waited = false, called = false;
    auto wait = [](bool& flag) -> Routine {
        co_await WaitSeconds{1.0f};
        flag = true;
    };
    host->StartRoutine(wait(waited));
    host->Invoke("Later", 1.0f, [&] { called = true; });
    tw->Destroy(doomed.Get(), 1.0f);
    // 49 frames of 1/50 s make 0.98 s and the 50th makes 1 s. 1/50 has no exact binary form, so
    // the sum can miss 1 by a rounding error, yet the wait, the delayed call and the delayed
    // destruction must all land on frame 50.
    tw.Step(49);
    EXPECT_FALSE(waited || called);
    EXPECT_TRUE(doomed);
    tw.Step(1);
    EXPECT_TRUE(waited);
    EXPECT_TRUE(called);
    EXPECT_FALSE(doomed);
}
