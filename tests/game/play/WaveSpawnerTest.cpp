/*
 * Runs WaveSpawner through whole waves in a scene built in code and checks its announcements,
 * payments, volley sizes, bomb choice and handling of time. A test calls Load with a function that
 * adjusts the spawner, then advances with Step, StepSeconds or RunWaves. Step records a snapshot
 * whenever the announcement text changes, and Ends picks out those that close a wave. Snapshots
 * and the launch count outlive a Load, so a test that loads several scenes and reads them must
 * reset them itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/play/WaveSpawner.h"
#include "game/presentation/AnimateUi.h"
#include "game/save/SaveData.h"
#include "support/TestWorld.h"

using namespace engine;
using game::GameState;
using game::SaveData;
using game::WaveSpawner;
using testing_support::TestWorld;

namespace {

// What the scene showed when an announcement began.
struct Announcement {
    std::string text, title, coins, xp;
    // Running totals at that moment, not amounts for one wave; tests subtract a baseline or the
    // previous snapshot.
    int savedCoin, savedXp, launched;
    GameState state;
    bool panelShown;
};

struct WaveSpawnerTest : ::testing::Test {
    TestWorld tw;
    // Read while Load builds the scene, so a test must change it before calling Load.
    float announcementSeconds = 0.5f;
    int launched = 0;  // objects made from the two templates so far
    std::shared_ptr<CodeTemplate> fruit, bomb;
    Ref<WaveSpawner> spawner;
    Ref<Text> announce, title, coins, goCoins, xp;
    Ref<Entity> panel, area;
    std::vector<Announcement> announcements;
    std::string lastAnnounced;

    WaveSpawnerTest() {
        auto make = [this](const std::string& name) {
            return std::make_shared<CodeTemplate>(name, [this, name](World& w, Entity* parent) -> Entity& {
                auto& e = w.CreateEntity(name, parent);
                e.AddComponent<RigidBody>().gravityScale = 0;
                e.AddComponent<CircleCollider>().isTrigger = true;
                // Counted where the object is built, so objects destroyed later still count.
                ++launched;
                return e;
            });
        };
        fruit = make("Fruit");
        bomb = make("Bomb");
    }

    // Steps frames, noting each announcement in the frame it begins.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            tw.Step();
            // A new announcement is recognised only by its text differing from the last one seen.
            // At most one is noted per frame, and a repeat of the same text would go unnoticed.
            if (announce->GetText() == lastAnnounced) continue;
            lastAnnounced = announce->GetText();
            // Taken after the frame has run, so the totals include what was launched and paid in
            // that same frame.
            announcements.push_back({lastAnnounced, title->GetText(), coins->GetText(), xp->GetText(),
                                     SaveData::SavedCoin(), SaveData::SavedXp(), launched, spawner->State(),
                                     panel->ActiveSelf()});
            // The game over panel's coin label has to agree with the wave panel's at every
            // announcement.
            EXPECT_EQ(goCoins->GetText(), coins->GetText());
        }
    }
    // Adding 0.5 before the cast rounds to the nearest whole frame: with frames of 0.25 s, 0.8 s
    // gives 3.2 + 0.5 = 3.7, so 3 frames.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds / tw.FrameTime() + 0.5)); }

    // The spawner with the code defaults; `setup` changes them before the first frame.
    void Load(const std::function<void(WaveSpawner&)>& setup) {
        tw.LoadCodeScene("Classique", [this, setup](World& w) {
            auto& canvas = w.CreateEntity("Canvas");
            auto label = [&](const std::string& name) {
                return Ref<Text>(&w.CreateEntity(name, &canvas).AddComponent<Text>());
            };
            title = label("Title");
            coins = label("Coins");
            goCoins = label("GameOverCoins");
            xp = label("Xp");
            auto& p = w.CreateEntity("WavePanel", &canvas);
            // Hidden at first, so a snapshot with panelShown true proves that the panel was
            // activated for the announcement.
            p.SetActive(false);
            panel = &p;
            auto& announceLabel = w.CreateEntity("Announce", &p);
            announce = &announceLabel.AddComponent<Text>();
            // The announcement slides in on real time, then hides its panel.
            auto& slide = p.AddComponent<game::AnimateUi>();
            // The slide must not start by itself; the spawner receives it through textAnimateUi.
            slide.animationPlayType = game::AnimationPlayType::ManuallyCalledFromScript;
            slide.actionAfterAnimationFinished = game::ActionAfterAnimationFinished::DisableObject;
            slide.affectedObject = &p;
            game::AnimationHolder in;
            in.duration = announcementSeconds;
            // Uses the label's UiRect if it already has one and adds one only otherwise, so the
            // slide moves the existing rectangle rather than a second one.
            in.animationData.push_back({announceLabel.GetComponent<UiRect>()
                                            ? announceLabel.GetComponent<UiRect>()
                                            : &announceLabel.AddComponent<UiRect>(),
                                        Vec3(-500, 0, 0), Vec3(0, 0, 0)});
            slide.animationHolders = {in};
            auto& a = w.CreateEntity("SpawnArea");
            a.GetTransform().SetLocalPosition({0, -6.5f, 0});
            // With the position above, the box covers x -6 to 6 and y -6.75 to -6.25; the bomb
            // test relies on the 6.
            a.GetTransform().SetLocalScale({12, 0.5f, 1});
            area = &a;

            auto& s = w.CreateEntity("WaveSpawner").AddComponent<WaveSpawner>();
            s.fruits = {fruit};
            s.bombs = {bomb};
            s.waveFinishedPanel = panel;
            s.textAnimateUi = &slide;
            s.waveAnnounceText = announce;
            s.waveTitleText = title;
            s.coinEarnedText = coins;
            s.gameOverCoinEarnedText = goCoins;
            s.xpEarnedText = xp;
            s.spawnAreaTransform = area;
            // Runs after all the wiring, so a test can override any field set above.
            setup(s);
            spawner = &s;
        });
    }
    // Announcements that end a wave.
    std::vector<Announcement> Ends() const {
        std::vector<Announcement> out;
        // Only wave-end texts contain this word; the opening and start texts use "Début" and
        // "Commencée".
        for (const auto& a : announcements)
            if (a.text.find("Terminée") != std::string::npos) out.push_back(a);
        return out;
    }
    // Steps until `count` waves have ended (at most `limit` seconds).
    void RunWaves(size_t count, double limit = 120) {
        // The count is of all waves ended since the announcements were last cleared, not of
        // further waves. A frame adds at most one snapshot, so the loop stops on the very frame of
        // the last end. The limit is in simulated seconds.
        for (double t = 0; Ends().size() < count && t < limit; t += tw.FrameTime()) Step();
        ASSERT_EQ(Ends().size(), count);
    }
};

// One volley a wave: launches one a frame, then a breathing pause longer than the wave.
void OneVolleyPerWave(WaveSpawner& s) {
    // A wait of 0 gives one launch a frame, and the 100 s pause cannot end within a 1 s wave, so
    // no second volley starts. Multipliers of 1 keep these times the same in later waves.
    s.timeBetweenEnemies = {0, 0};
    s.breathingTime = {100, 100};
    s.breathingTimeMultiplier = 1;
    s.timeBetweenEnemiesMultiplier = 1;
    s.waveDuration = {1, 1};
    s.waveDurationMultiplier = 1;
    s.maxWaveDuration = 1;
}

}  // namespace

TEST_F(WaveSpawnerTest, AnnouncesWavesInOrderWhileTheClockStands) {
    Load([](WaveSpawner& s) {
        OneVolleyPerWave(s);
        // With no growth each wave launches the default 5, which gives the totals of 5 and 10
        // checked below.
        s.spawnEnemyCountMultiplier = 1;
        s.maxSpawnEnemyCount = 5;
    });
    RunWaves(2);
    // RunWaves stops as "Manche 2 Terminée" appears. That slide and the next take 0.5 s each, so
    // 1.2 s ends about 0.2 s into the third wave, before its 1 s is over.
    StepSeconds(1.2);  // through the last two announcements

    std::vector<std::string> texts, titles;
    for (const auto& a : announcements) {
        texts.push_back(a.text);
        titles.push_back(a.title);
        EXPECT_TRUE(a.panelShown);
    }
    EXPECT_EQ(texts,
              (std::vector<std::string>{"Début de la Manche 1", "Manche 1 Terminée", "Manche 2 Commencée",
                                        "Manche 2 Terminée", "Manche 3 Commencée"}));
    EXPECT_EQ(titles, (std::vector<std::string>{"Manche 1", "Manche 1", "Manche 2", "Manche 2", "Manche 3"}));
    EXPECT_EQ(announcements[0].state, GameState::Init);
    EXPECT_EQ(announcements[1].state, GameState::WaveFinished);
    // Nothing is launched during the wave-end announcements; each wave launched its one volley.
    EXPECT_EQ(announcements[1].launched, announcements[2].launched);
    EXPECT_EQ(announcements[1].launched, 5);
    EXPECT_EQ(announcements[3].launched, 10);
    EXPECT_EQ(spawner->State(), GameState::WaveRunning);
    // The index counts from 0, so 2 is the wave announced as "Manche 3".
    EXPECT_EQ(spawner->CurrentWaveIndex(), 2);
}

TEST_F(WaveSpawnerTest, PaysTheWavesValueBeforeScalingUpToTheCap) {
    struct Case {
        int cap;
        std::vector<int> pays;
    };
    // From 5 at 1.5 a wave: 7.5 is paid as 8, then 12, 18 and 27. A cap of 10 turns the 12 into 10
    // and holds there.
    const Case cases[] = {{100, {5, 8, 12, 18, 27}}, {10, {5, 8, 10, 10}}};
    for (const auto& c : cases) {
        // Otherwise Ends would still return the waves of the previous case and RunWaves would stop
        // too early.
        announcements.clear();
        lastAnnounced.clear();
        Load([&c](WaveSpawner& s) {
            OneVolleyPerWave(s);
            // With nothing launched, the payments can come only from finishing waves.
            s.spawnEnemyCount = 0;
            s.earnCoinPerWave = 5;
            s.earnCoinPerWaveMultiplier = 1.5f;
            s.maxEarnCoinPerWave = c.cap;
        });
        // Baselines for this case, because the saved totals may already hold earlier payments.
        const int coin0 = SaveData::SavedCoin(), xp0 = SaveData::SavedXp();
        RunWaves(c.pays.size());
        int total = 0;
        auto ends = Ends();
        for (size_t i = 0; i < c.pays.size(); ++i) {
            // The running sum for the first case is 5, 13, 25, 43, 70. Each wave's pay must
            // already be saved and shown in the frame its end is announced.
            total += c.pays[i];
            SCOPED_TRACE("cap " + std::to_string(c.cap) + ", wave " + std::to_string(i + 1));
            EXPECT_EQ(ends[i].savedCoin - coin0, total);
            EXPECT_EQ(ends[i].savedXp - xp0, total);
            EXPECT_EQ(ends[i].coins, std::to_string(total));
            EXPECT_EQ(ends[i].xp, std::to_string(total));
        }
        EXPECT_EQ(spawner->EarnedCoin(), total);
        EXPECT_EQ(spawner->EarnedXP(), total);
    }
}

TEST_F(WaveSpawnerTest, VolleysGrowRoundedUpAndTheCapTakesEffectAtTheFirstWaveEnd) {
    struct Case {
        float multiplier;
        int cap;
        std::vector<int> volleys;
    };
    // 5 x 1.2 is 6, then 7.2 becomes 8, 9.6 becomes 10, and 12 follows. With a cap of 3 the first
    // wave still launches its 5, since the cap applies only when a wave ends.
    const Case cases[] = {{1.2f, 20, {5, 6, 8, 10, 12}}, {1.0f, 3, {5, 3, 3}}};
    for (const auto& c : cases) {
        announcements.clear();
        lastAnnounced.clear();
        // The first wave is measured from 0, so launches of the previous case must not remain in
        // the count.
        launched = 0;
        Load([&c](WaveSpawner& s) {
            OneVolleyPerWave(s);
            s.spawnEnemyCount = 5;
            s.spawnEnemyCountMultiplier = c.multiplier;
            s.maxSpawnEnemyCount = c.cap;
        });
        RunWaves(c.volleys.size());
        auto ends = Ends();
        std::vector<int> perWave;
        // Turns running totals into launches per wave: 5, 11, 19 gives 5, 6, 8.
        for (size_t i = 0; i < ends.size(); ++i)
            perWave.push_back(ends[i].launched - (i == 0 ? 0 : ends[i - 1].launched));
        EXPECT_EQ(perWave, c.volleys) << "multiplier " << c.multiplier;
    }
}

TEST_F(WaveSpawnerTest, BombThresholdDecidesEveryLaunch) {
    struct Case {
        FloatRange chance;
        bool bombs;
    };
    // A chance of 2 must make every launch a bomb and 0 none, so the outcome does not depend on
    // the random draws. The snapshots need no reset here because only the spawned objects are
    // read.
    for (const Case& c : {Case{{2, 2}, true}, Case{{0, 0}, false}}) {
        Load([&c](WaveSpawner& s) {
            OneVolleyPerWave(s);
            s.spawnEnemyCount = 20;
            s.bombSpawnChance = c.chance;
            s.maxBombSpawnChance = 5;
        });
        // The announcement takes 0.5 s, which leaves about 0.3 s of launches and stops before the
        // 1 s wave ends.
        StepSeconds(0.8);  // the first announcement and most of the volley
        const auto& spawned = spawner->SpawnedObjects();
        // Keeps the loop below from passing on an empty or nearly empty list.
        ASSERT_GT(spawned.size(), 10u);
        for (const auto& object : spawned) {
            ASSERT_TRUE(object);
            EXPECT_EQ(object->Name(), c.bombs ? "Bomb" : "Fruit");
            // Thrown straight up from inside the spawn box, 12 wide around x 0.
            EXPECT_LE(std::abs(object->GetTransform().Position().x), 6.0f);
        }
    }
}

TEST_F(WaveSpawnerTest, ZeroLengthWaveEndsNextFrameAndTakesItsFirstLaunch) {
    announcementSeconds = 0;    // resumes at the next routine pass
    Load([](WaveSpawner&) {});  // the code defaults: waves of length 0
    while (spawner->State() != GameState::WaveRunning) Step();
    ASSERT_EQ(spawner->SpawnedObjects().size(), 1u);
    // A Ref copied before the next frame can show afterwards that the object itself was destroyed,
    // whatever happens to the spawner's list.
    Ref<Entity> first = spawner->SpawnedObjects()[0];
    const int coin0 = SaveData::SavedCoin();
    Step();
    ASSERT_EQ(Ends().size(), 1u);
    EXPECT_EQ(spawner->State(), GameState::WaveFinished);
    EXPECT_FALSE(first);  // gone at the end of that frame
    EXPECT_EQ(SaveData::SavedCoin() - coin0, 5);

    // Afterwards every count and pay is 0: the mode only plays its announcements.
    Step(60);
    // No launch followed the first one, although more than three waves have ended by now.
    EXPECT_EQ(launched, 1);
    EXPECT_GT(Ends().size(), 3u);
    EXPECT_EQ(SaveData::SavedCoin() - coin0, 5);
}

TEST_F(WaveSpawnerTest, AnnouncementsPlayWhileTimeIsFrozenAndTheClockWaits) {
    Load([](WaveSpawner& s) {
        OneVolleyPerWave(s);
        // Replaces the wait of 0, which would leave the frozen clock nothing to hold back.
        s.timeBetweenEnemies = {0.1f, 0.1f};
    });
    Step();
    // Frozen after one frame, so the opening announcement has to finish with scaled time standing
    // still.
    Time::SetTimeScale(0);
    StepSeconds(1);
    EXPECT_EQ(spawner->State(), GameState::WaveRunning);  // the real-time announcement finished
    // Still the full 1 s: the wave runs, but its countdown uses scaled time.
    EXPECT_EQ(spawner->TimeLeft(), 1.0f);
    EXPECT_EQ(launched, 1);  // the loop's first launch, then its scaled wait holds
    Time::SetTimeScale(1);
    // Shows that the wave was only held back and ends normally once time moves again.
    RunWaves(1);
}
