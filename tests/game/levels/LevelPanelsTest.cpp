/*
 * Checks the small components around a level: the unlock on a pass, the way back to the map, the
 * fade between scenes, the goal panel that stops time and the score reader. Scenes supplies a
 * build list for the tests that depend on scene indices; its fill callback runs on each load and
 * plants the component under test. Results are read mostly from shared state: the Store, the
 * active scene and the time scale.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Store.h"
#include "engine/core/Time.h"
#include "engine/ui/Animator.h"
#include "game/levels/InvokeLevelScores.h"
#include "game/levels/LevelChanger.h"
#include "game/levels/LevelGoalPanel.h"
#include "game/levels/LevelScript.h"
#include "game/levels/NextLevel.h"
#include "support/TestWorld.h"

using namespace game;
using engine::Entity;
using engine::Ref;
using testing_support::TestWorld;

namespace {

// Fifteen scenes; "Level1" is the map. Each holds whatever `fill` puts into the scene loaded.
struct Scenes {
    std::vector<std::string> loaded;
    std::function<void(engine::World&, int)> fill = [](engine::World&, int) {};

    void Install(TestWorld& tw) {
        std::vector<engine::SceneEntry> list;
        for (int i = 0; i < 15; ++i) {
            std::string name = i == 3 ? "Level1" : "Scene" + std::to_string(i);
            // The loader keeps the this pointer, so the Scenes object must stay where it is while
            // its scenes can still be loaded. fill is read at load time, so it may be set before
            // or after Install.
            list.push_back({name, std::make_shared<engine::CodeScene>([this, name, i](engine::World& w) {
                                loaded.push_back(name);
                                fill(w, i);
                            })});
        }
        tw->SetBuildList(list);
    }
};

int StoredInt(const char* key) {
    // -1 stands for a missing key, so a test can tell it from a stored 0.
    return engine::Store::Instance().GetInt(key, -1);
}

}  // namespace

TEST(LevelPanelsTest, PassRaisesTheUnlockedSceneCountOnly) {
    struct Case {
        int stored;  // -1: absent
        int after;
    };
    // A pass in scene 7 asks for 7 + 1 = 8: absent, 5 and 7 rise to 8, while a stored 9 is kept.
    for (Case c : {Case{-1, 8}, Case{5, 8}, Case{7, 8}, Case{9, 9}}) {
        SCOPED_TRACE(c.stored);
        TestWorld tw;
        if (c.stored >= 0) engine::Store::Instance().SetInt("levelsUnlocked", c.stored);
        Ref<LevelScript> script;
        Scenes scenes;
        scenes.fill = [&](engine::World& w, int) {
            script = &w.CreateEntity("Script").AddComponent<LevelScript>();
        };
        scenes.Install(tw);
        tw->LoadSceneNow(7);
        script->Pass();
        EXPECT_EQ(StoredInt("levelsUnlocked"), c.after);
        // Store keys are case-sensitive, and the spelling with a capital L must stay unwritten.
        EXPECT_EQ(StoredInt("LevelsUnlocked"), -1);
    }
}

TEST(LevelPanelsTest, NextLevelCountsItsPressesAndAlwaysGoesToTheMap) {
    TestWorld tw;
    Ref<NextLevel> next;
    Scenes scenes;
    scenes.fill = [&](engine::World& w, int) { next = &w.CreateEntity("Next").AddComponent<NextLevel>(); };
    scenes.Install(tw);
    for (int visit = 1; visit <= 2; ++visit) {
        // fill plants a NextLevel in the map too, so after a press next points at the map's copy;
        // loading scene 9 sets it again.
        tw->LoadSceneNow(9);
        next->nextLevel();
        tw.Step();
        EXPECT_EQ(tw->ActiveSceneName(), "Level1");
        EXPECT_EQ(StoredInt("ReachedLevel"), visit);
    }
    // The count wraps around at the largest stored integer.
    engine::Store::Instance().SetInt("ReachedLevel", INT32_MAX);
    tw->LoadSceneNow(9);
    next->nextLevel();
    EXPECT_EQ(StoredInt("ReachedLevel"), INT32_MIN);
}

TEST(LevelPanelsTest, TheFadeLoadsItsTargetWhenTheAnimationEnds) {
    struct Case {
        std::vector<int> requests;  // -1: the next scene
        int loaded;
    };
    for (Case c : {Case{{-1}, 13}, Case{{3, 5}, 5}}) {
        SCOPED_TRACE(c.loaded);
        TestWorld tw;
        Ref<LevelChanger> changer;
        Scenes scenes;
        scenes.fill = [&](engine::World& w, int) {
            Entity& e = w.CreateEntity("LevelChanger");
            auto clip = std::make_shared<engine::AnimationClip>();
            clip->name = "FadeOut";
            clip->length = 0.5f;
            // The event at the clip's end calls OnFadeComplete on the LevelChanger of the same
            // entity; that call, not the request, loads the scene.
            clip->events.push_back({0.5f, "OnFadeComplete", {}});
            auto& animator = e.AddComponent<engine::Animator>();
            animator.states = {{"Idle", nullptr, ""}, {"FadeOut", clip, ""}};
            animator.transitions = {{"", "FadeOut", "FadeOut"}};
            animator.realTime = true;
            changer = &e.AddComponent<LevelChanger>();
            changer->animator = &animator;
        };
        scenes.Install(tw);
        tw->LoadSceneNow(12);
        engine::Time::SetTimeScale(0);  // the fade runs on real time
        // From scene 12 the next one is 13. With 3 and then 5 requested before the fade ends, the
        // last request wins.
        for (int target : c.requests) target < 0 ? changer->FadeToNextLevel() : changer->FadeToLevel(target);
        tw.Step(2);
        EXPECT_EQ(tw->ActiveSceneIndex(), 12) << "nothing loads before the fade's event";
        tw.StepSeconds(0.6);
        EXPECT_EQ(tw->ActiveSceneIndex(), c.loaded);
        // The new scene starts with time still stopped: the fade leaves the scale alone.
        EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    }
}

TEST(LevelPanelsTest, TheGoalPanelHoldsTimeUntilItIsClosed) {
    TestWorld tw;
    // Starting from 1 makes sure that the 0 seen after the first frame comes from the panel.
    engine::Time::SetTimeScale(1);
    Ref<LevelGoalPanel> goal;
    tw.LoadCodeScene("Level1-1", [&](engine::World& w) {
        Entity& panel = w.CreateEntity("GoalPanel");
        goal = &w.CreateEntity("Goal").AddComponent<LevelGoalPanel>();
        goal->levelGoalPanel = &panel;
    });
    tw.Step();
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(goal->levelGoalPanel->ActiveSelf());
    goal->LevelDeactivated();
    EXPECT_FALSE(goal->levelGoalPanel->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // This call stops time again but does not bring the panel back.
    goal->LevelObjectivePanel();
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_FALSE(goal->levelGoalPanel->ActiveSelf());
}

TEST(LevelPanelsTest, LevelScoresReadTheStoreAndNeverWrite) {
    TestWorld tw;
    Ref<InvokeLevelScores> scores;
    tw.LoadCodeScene("Level1-1", [&](engine::World& w) {
        scores = &w.CreateEntity("Scores").AddComponent<InvokeLevelScores>();
    });
    tw.Step();
    EXPECT_EQ(scores->XpScore(), 0);

    engine::Store::Instance().SetInt("xpScore", 42);
    scores->Load();
    EXPECT_EQ(scores->XpScore(), 42);
    // Comparing the number of keys catches a write under any new name.
    const size_t keys = engine::Store::Instance().Size();
    scores->AddXP();
    scores->AddScores();
    EXPECT_TRUE(scores->scores.empty());
    EXPECT_EQ(scores->currentScore(), 0);
    EXPECT_EQ(engine::Store::Instance().Size(), keys);
    EXPECT_EQ(tw.ErrorCount(), 0);
}
