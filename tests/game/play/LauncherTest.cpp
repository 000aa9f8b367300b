/*
 * Checks when, where and how fast the two launchers throw their objects. The fixture loads a scene
 * with one launcher whose templates carry a recording component; each object that wakes adds its
 * name, time and position to the fixture's list, reached through a file-level pointer. The tests
 * advance the world in frames of a sixteenth of a second and compare the list with the expected
 * schedule, so 16 steps are one second of unscaled time. Load has to come first, because it
 * creates the launcher and fixes the moment from which launch times are counted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "game/play/FruitSpawner.h"
#include "game/play/MinFtSpawn.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Launch records: each launched object notes when it woke (scene seconds) and where.
struct Launched {
    std::string name;
    double at;
    Vec3 position;
};
// Set by the fixture's constructor and cleared by its destructor. A pointer at file level is
// needed because the templates create the recorders themselves and have no fixture to hand them.
std::vector<Launched>* g_launches = nullptr;

struct Recorder : Component {
    // Runs as the object wakes, so the recorded position is the launch point, before any flight.
    void Awake() override {
        if (g_launches)
            g_launches->push_back({GetEntity().Name(), Time::SinceSceneLoad(), GetTransform().Position()});
    }
};

std::shared_ptr<CodeTemplate> Launchable(const std::string& name) {
    // The name is captured by value because the lambda lives on in the template after the
    // reference parameter is gone.
    return std::make_shared<CodeTemplate>(name, [name](World& w, Entity* parent) -> Entity& {
        auto& e = w.CreateEntity(name, parent);
        // Without gravity, the upward speed read by the tests is the launch speed, not one reduced
        // by falling.
        e.AddComponent<RigidBody>().gravityScale = 0;
        e.AddComponent<Recorder>();
        return e;
    });
}

struct LauncherTest : ::testing::Test {
    // Frames of 1/16 s keep every launch moment exact.
    TestWorld tw{{}, 77, 1.0f / 16};
    std::vector<Launched> launches;
    std::shared_ptr<CodeTemplate> fruit = Launchable("Fruit");
    std::shared_ptr<CodeTemplate> bomb = Launchable("Bomb");
    double t0 = 0;  // scene time of the launcher's first frame
    // Publishes the list before any scene is loaded, so the first launch is already recorded.
    LauncherTest() { g_launches = &launches; }
    ~LauncherTest() override {
        g_launches = nullptr;
        // The time scale outlives the test, and one test sets it to 0; without this a later test
        // could start frozen.
        Time::SetTimeScale(1);
    }

    // Loads a scene with one launcher of type L and runs its first frame. The fields are filled
    // while the scene is being built, before that frame. The default x of 3 differs from 0 so that
    // a launch at x 0 can be told from one at the launcher's own place.
    template <class L>
    L& Load(float maxX, float x = 3, float y = -6) {
        L* launcher = nullptr;
        tw.LoadCodeScene("Classique", [&](World& w) {
            auto& e = w.CreateEntity("Spawner");
            e.GetTransform().SetLocalPosition({x, y, 0});
            launcher = &e.template AddComponent<L>();
            launcher->fruitsToSpawn = {fruit};
            launcher->maxX = maxX;
            // Discarded at compile time for other launcher types, so L needs no bomb member unless
            // it is FruitSpawner.
            if constexpr (std::is_same_v<L, game::FruitSpawner>) launcher->bomb = bomb;
        });
        tw.Step(1);
        // Read after the first step: this is the zero point that Times subtracts.
        t0 = Time::SinceSceneLoad();
        return *launcher;
    }
    // Launch moments relative to the first frame.
    std::vector<double> Times() const {
        std::vector<double> t;
        for (auto& l : launches) t.push_back(l.at - t0);
        return t;
    }
    // The eight launch moments of one group, half a second apart: Group(2) is 2, 2.5 and so on up
    // to 5.5.
    static std::vector<double> Group(double start) {
        std::vector<double> t;
        for (int i = 0; i < 8; ++i) t.push_back(start + 0.5 * i);
        return t;
    }
};

}  // namespace

TEST_F(LauncherTest, FirstGroupTwoSecondsAfterTheFirstFrameThenEverySix) {
    Load<game::MinFtSpawn>(0);
    // Long enough for the groups at 2 to 5.5 and 8 to 11.5, and short of a third group at 14.
    tw.StepSeconds(12.5);
    auto expected = Group(2);
    for (double t : Group(8)) expected.push_back(t);
    EXPECT_EQ(Times(), expected);
    // maxX 0: every launch at world x 0 (not the launcher's x), at the launcher's height.
    for (auto& l : launches) EXPECT_EQ(l.position, Vec3(0, -6, 0));
}

TEST_F(LauncherTest, MinFtSpawnThrowsUpAndGivesTenSecondsAtOnce) {
    auto& spawner = Load<game::MinFtSpawn>(0);
    spawner.SpawnFruitGroups();  // the first launch leaves within the call
    ASSERT_EQ(launches.size(), 1u);
    Entity* first = tw->Find("Fruit");
    ASSERT_NE(first, nullptr);
    Ref<Entity> ref = first;
    EXPECT_NEAR(first->GetComponent<RigidBody>()->Velocity().y, 13.9f, 1e-3);
    spawner.StopSapwning();  // the lifetime was given at the launch already
    tw.Step(159);            // 9.9375 s
    EXPECT_TRUE(ref);
    // 161 frames after the launch make 10.0625 s, just past the ten-second lifetime, so the
    // reference has become empty.
    tw.Step(2);
    EXPECT_FALSE(ref);
}

TEST_F(LauncherTest, FruitSpawnerGivesTheLifetimeAfterTheHalfSecond) {
    auto& spawner = Load<game::FruitSpawner>(2);
    // Drops the start that the launcher has pending, so that launches come only from the direct
    // calls below.
    spawner.CancelInvoke("StartSpawning");
    spawner.SpawnFruitGroups();
    Entity* first = nullptr;
    // Searches by recorder and not by name, since the first launch can be a fruit or a bomb.
    for (auto& e : tw->Entities())
        if (e->GetComponent<Recorder>()) {
            first = e.get();  // the group's first launch (an extra bomb comes after it)
            break;
        }
    ASSERT_NE(first, nullptr);
    Ref<Entity> ref = first;
    EXPECT_NEAR(first->GetComponent<RigidBody>()->Velocity().y, 13.0f, 1e-3);
    spawner.StopSapwning();
    tw.StepSeconds(12);
    EXPECT_TRUE(ref);  // stopped within its half second: no lifetime

    launches.clear();
    spawner.SpawnFruitGroups();
    // Eight frames are the half second after which the lifetime is given.
    tw.Step(8);  // the routine resumes and gives the first launch its 10 s
    Ref<Entity> second;
    // The first object is still alive, having no lifetime, and has to be skipped.
    for (auto& e : tw->Entities())
        if (e->GetComponent<Recorder>() && e.get() != ref.Get()) {
            second = e.get();
            break;
        }
    ASSERT_TRUE(second);
    spawner.StopSapwning();
    // 8 + 159 frames since the launch, but only 159, or 9.9375 s, since the lifetime was given;
    // two more frames pass the ten seconds.
    tw.Step(159);  // 10.4375 s after its launch
    EXPECT_TRUE(second);
    tw.Step(2);
    EXPECT_FALSE(second);
    for (auto& l : launches) {
        EXPECT_GE(l.position.x, -2);
        EXPECT_LE(l.position.x, 2);
    }
}

TEST_F(LauncherTest, StopInTheMiddleOfAGroupAndStartAgain) {
    auto& spawner = Load<game::MinFtSpawn>(0);
    tw.Step(48);  // 3 s: launches at 2, 2.5 and 3
    EXPECT_EQ(Times(), (std::vector<double>{2, 2.5, 3}));
    spawner.StopSapwning();
    tw.StepSeconds(10);
    EXPECT_EQ(launches.size(), 3u);
    spawner.StartSpawning();
    // 15 frames are 0.9375 s, one frame short of the one-second delay.
    tw.Step(15);
    EXPECT_EQ(launches.size(), 3u);
    tw.Step(1);  // 1 s after the start
    EXPECT_EQ(launches.size(), 4u);
}

TEST_F(LauncherTest, TwoSchedulesInterleaveAndOneStopEndsBoth) {
    auto& spawner = Load<game::MinFtSpawn>(0);
    tw.Step(48);              // 3 s
    spawner.StartSpawning();  // a second schedule: groups at 4, 10, ...
    tw.Step(96);              // 9 s
    std::vector<double> got = Times();
    std::vector<double> want = Group(2);
    for (double t : Group(4)) want.push_back(t);
    for (double t : {8.0, 8.5, 9.0}) want.push_back(t);
    // The expected list is built schedule by schedule, while launches of both schedules mix in
    // time and even coincide, as at 4 and 4.5. Sorting makes the lists comparable and keeps the
    // duplicates.
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    spawner.StopSapwning();
    tw.StepSeconds(12);
    EXPECT_EQ(launches.size(), want.size());
}

TEST_F(LauncherTest, FrozenTimeHoldsSchedulesAndGroups) {
    // Set before loading, so the launcher's first frame already runs in frozen time.
    Time::SetTimeScale(0);
    Load<game::MinFtSpawn>(0);
    tw.StepSeconds(5);
    EXPECT_TRUE(launches.empty());
    Time::SetTimeScale(1);
    tw.Step(31);
    EXPECT_TRUE(launches.empty());
    tw.Step(1);  // 2 scaled seconds after the first frame
    EXPECT_EQ(launches.size(), 1u);
    Time::SetTimeScale(0);
    tw.StepSeconds(3);
    EXPECT_EQ(launches.size(), 1u);
    Time::SetTimeScale(1);
    // Eight frames of running time complete the half second between launches; the three frozen
    // seconds count for nothing.
    tw.Step(8);
    EXPECT_EQ(launches.size(), 2u);
}

TEST_F(LauncherTest, AboutAThirdOfGroupLaunchesAreBombsAndHalfTheGroupsAddOne) {
    auto& spawner = Load<game::FruitSpawner>(6);
    // Leaves a single schedule, the one started on the next line, so each six-second window holds
    // one group.
    spawner.CancelInvoke("StartSpawning");
    spawner.StartSpawning();
    const int groups = 200;
    int groupLaunches = 0, groupBombs = 0, extraBombs = 0;
    for (int g = 0; g < groups; ++g) {
        launches.clear();
        tw.StepSeconds(6);
        ASSERT_FALSE(launches.empty());
        const double first = launches[0].at;
        // Separates the extra bomb from the group's own eight by its launch time. The i > 0 test
        // keeps the first launch from being taken for its own extra.
        for (size_t i = 0; i < launches.size(); ++i) {
            // The extra bomb leaves at the same moment as the group's first launch.
            if (i > 0 && launches[i].at == first) {
                ++extraBombs;
                EXPECT_EQ(launches[i].name, "Bomb");
                continue;
            }
            ++groupLaunches;
            groupBombs += launches[i].name == "Bomb";
        }
    }
    EXPECT_EQ(groupLaunches, 8 * groups);
    // Of 1600 launches, between 31% and 39% may be bombs; of 200 groups, 80 to 120 may add an
    // extra one.
    EXPECT_NEAR(groupBombs / double(groupLaunches), 0.35, 0.04);
    EXPECT_NEAR(extraBombs / double(groups), 0.5, 0.1);
}
