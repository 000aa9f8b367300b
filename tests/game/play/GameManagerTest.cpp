/*
 * Checks how the game manager keeps the score and the stored best, takes lives, ends the game and
 * recovers through restart or continue, and how its screen shake treats the camera. The tests call
 * the manager directly and read the results from the scene's texts and hearts, the store and the
 * time scale. Losing the last life freezes time, and restart and continue are judged by when they
 * let it run again. Stored values and scene settings must be in place before the load, because the
 * manager picks them up as the scene starts.
 */
#include <gtest/gtest.h>

#include "engine/core/Store.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/presentation/AnimateUi.h"
#include "game/play/GameManager.h"
#include "game/play/PlayScene.h"
#include "game/save/SaveData.h"
#include "support/TestWorld.h"

using namespace engine;
using game::GameManager;
using game::SaveData;
using play_test::PlayScene;
using testing_support::TestWorld;

namespace {

struct GameManagerTest : ::testing::Test {
    TestWorld tw;
    PlayScene scene;

    void Load(const std::string& name) {
        tw.LoadCodeScene(name, [this](World& w) { scene.Build(w); });
        tw.Step();
    }
    // Looks the manager up on every call, since each load builds a new one and a kept reference
    // would point at the old.
    GameManager& Gm() { return *scene.gm; }
};

}  // namespace

TEST_F(GameManagerTest, BestScoreIsWrittenOnlyWhenBeaten) {
    // Set ahead of the load so that the manager starts with a best of 3 to beat.
    Store::Instance().SetInt("Classique", 3);
    Load("Classique");
    EXPECT_EQ(GameManager::instance.Get(), scene.gm.Get());
    EXPECT_EQ(scene.best->GetText(), "3");
    EXPECT_FALSE(Store::Instance().Dirty());  // flushed on wake and first frame

    std::vector<std::string> scores, bests;
    std::vector<bool> dirty;
    // The running totals are 1, 3 and 4. Reaching 3 only equals the stored best, so nothing is
    // written, and the store becomes dirty at 4 alone.
    for (int points : {1, 2, 1}) {
        Gm().IncreaseScore(points);
        scores.push_back(scene.score->GetText());
        bests.push_back(scene.best->GetText());
        dirty.push_back(Store::Instance().Dirty());
    }
    EXPECT_EQ(scores, (std::vector<std::string>{"1", "3", "4"}));
    EXPECT_EQ(bests, (std::vector<std::string>{"3", "3", "4"}));
    EXPECT_EQ(dirty, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(Store::Instance().GetInt("Classique"), 4);
    EXPECT_EQ(Gm().CurrentScore(), 4);
}

TEST_F(GameManagerTest, NoStoredBestShowsZero) {
    Load("Classique");
    EXPECT_EQ(scene.best->GetText(), "0");
    EXPECT_EQ(scene.goBest->GetText(), "0");
    EXPECT_FALSE(scene.gameOver->ActiveSelf());
}

TEST_F(GameManagerTest, StartingLivesDependOnTheScene) {
    struct Case {
        const char* scene;
        int editor;
        int expected;
    };
    // The editor's number is replaced by 3 in the level and classic scenes, whether it is above
    // (7) or below (0), while the timer scene keeps its 5.
    for (const Case& c : {Case{"Level2-5", 7, 3}, Case{"Classique", 0, 3}, Case{"Timer", 5, 5}}) {
        SCOPED_TRACE(c.scene);
        scene.editorLives = c.editor;
        Load(c.scene);
        EXPECT_EQ(Gm().lifePoint, c.expected);
    }
}

TEST_F(GameManagerTest, LastLifeBanksTheScoreOnceAndFreezesTime) {
    SaveData::SetSavedPoints(100);
    SaveData::SetSavedXp(7);
    Load("Classique");
    Gm().IncreaseScore(57);
    Gm().LoseLP();
    Gm().LoseLP();
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_FALSE(scene.hearts[2]->Enabled());
    EXPECT_FALSE(scene.hearts[1]->Enabled());
    EXPECT_TRUE(scene.hearts[0]->Enabled());

    Gm().LoseLP();
    // A repeated game over would bank the score again and give 214 points instead of 157.
    Gm().LoseLP();  // after the end: nothing
    EXPECT_EQ(Gm().lifePoint, 0);
    EXPECT_FALSE(scene.hearts[0]->Enabled());
    EXPECT_EQ(SaveData::SavedPoints(), 157);
    // The 57 points add 5 to the 7 already saved, and the points balance grows by the full 57.
    EXPECT_EQ(SaveData::SavedXp(), 12);
    EXPECT_EQ(Time::TimeScale(), 0);
    EXPECT_TRUE(scene.gameOver->ActiveSelf());
    EXPECT_EQ(scene.goScore->GetText(), "57");
    EXPECT_EQ(scene.goBest->GetText(), "57");
    EXPECT_EQ(tw.ErrorCount(), 0);
}

// At the largest balances the game over's sums wrap around in 32 bits, as the stored integers do.
TEST_F(GameManagerTest, TheGameOverAtTheLargestBalancesWrapsAround) {
    SaveData::SetSavedPoints(INT32_MAX);
    SaveData::SetSavedXp(INT32_MAX);
    Load("Classique");
    Gm().IncreaseScore(57);
    for (int i = 0; i < 3; ++i) Gm().LoseLP();
    EXPECT_EQ(Gm().lifePoint, 0);
    // The largest value plus 1 becomes the smallest, so adding 57 lands 56 above the minimum, and
    // adding 5 XP lands 4 above it.
    EXPECT_EQ(SaveData::SavedPoints(), INT32_MIN + 56);
    EXPECT_EQ(SaveData::SavedXp(), INT32_MIN + 4);
}

TEST_F(GameManagerTest, RestartClearsBombsAndReloadsWithTimeRunning) {
    Load("Classique");
    Gm().IncreaseScore(5);
    for (int i = 0; i < 3; ++i) Gm().LoseLP();
    Ref<Entity> bomb = &scene.Spawn(tw.world(), *scene.bomb, {0, 0, 0});
    // Keeps hold of the old manager, because the reload points scene.gm at the new one.
    Ref<GameManager> old = scene.gm;

    Gm().RestartGame();
    EXPECT_EQ(scene.score->GetText(), "0");
    EXPECT_FALSE(scene.gameOver->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 1);
    // The restart resets the texts, panel and time at once but only requests the reload. The old
    // scene lasts until the next step, which also removes the bomb.
    EXPECT_TRUE(tw->HasPendingLoad());
    EXPECT_TRUE(bomb->IsBeingDestroyed());
    tw.Step();
    EXPECT_FALSE(bomb);
    EXPECT_FALSE(old);
    tw.Step();  // the new controller's first frame
    ASSERT_TRUE(GameManager::instance);
    EXPECT_EQ(GameManager::instance->lifePoint, 3);
    EXPECT_EQ(GameManager::instance->CurrentScore(), 0);
    // The best score lives in the store, not in the scene, so it survives the reload that sets the
    // current score back to 0.
    EXPECT_EQ(Store::Instance().GetInt("Classique"), 5);
}

TEST_F(GameManagerTest, ScreenShakeMovesTheCameraAndReturnsIt) {
    Load("Classique");
    const Vec3 home = scene.camera->GetTransform().LocalPosition();
    Gm().ScreenShake();
    // If the second shake took its rest position from a camera the first had moved, the camera
    // would end up off its place. The exact comparison with home below guards against that.
    Gm().ScreenShake();  // the first shake jumps to its end before the second starts
    tw.StepSeconds(0.1);
    EXPECT_NE(scene.camera->GetTransform().LocalPosition(), home);
    tw.StepSeconds(0.3);
    EXPECT_EQ(scene.camera->GetTransform().LocalPosition(), home);
}

// A pause right after a bomb freezes the shake; hiding any slide animation then kills it, and the
// camera must not stay where the kill caught it.
TEST_F(GameManagerTest, ScreenShakeKilledByAHiddenSlideLeavesTheCameraAtRest) {
    Load("Classique");
    Entity& panel = tw->CreateEntity("Panel");
    panel.AddComponent<game::AnimateUi>().animationPlayType = game::AnimationPlayType::ManuallyCalledFromScript;
    const Vec3 home = scene.camera->GetTransform().LocalPosition();
    const Quat turn = scene.camera->GetTransform().LocalRotation();
    Gm().ScreenShake();
    tw.StepSeconds(0.1);
    // Stops the shake partway, with the camera off its rest position, so that hiding the panel
    // catches it there.
    Time::SetTimeScale(0);
    ASSERT_NE(scene.camera->GetTransform().LocalPosition(), home);
    panel.SetActive(false);
    Time::SetTimeScale(1);
    tw.StepSeconds(0.5);
    EXPECT_EQ(scene.camera->GetTransform().LocalPosition(), home);
    EXPECT_EQ(scene.camera->GetTransform().LocalRotation(), turn);
}

TEST_F(GameManagerTest, ScreenShakeWithoutCameraDoesNothing) {
    scene.withCamera = false;
    Load("Classique");
    Gm().ScreenShake();
    // Without a camera no tween may be started at all, so the count of running tweens is checked
    // and not just the absence of a crash.
    EXPECT_EQ(Tweens::Manager().ActiveCount(), 0u);
}

TEST_F(GameManagerTest, ContinueResumesTimeOnlyAfterTheAnimation) {
    Load("Classique");
    // A half-second slide of one panel, run by hand, that leaves the panel where it is.
    Entity& panel = tw->CreateEntity("Panel");
    auto& rect = panel.AddComponent<UiRect>();
    auto& slide = panel.AddComponent<game::AnimateUi>();
    slide.animationPlayType = game::AnimationPlayType::ManuallyCalledFromScript;
    // The slide itself does nothing when it ends, so time running again is owed to Continue.
    slide.actionAfterAnimationFinished = game::ActionAfterAnimationFinished::DoNothing;
    game::AnimationHolder step;
    step.duration = 0.5f;
    step.animationData.push_back({Ref<UiRect>(&rect), Vec3(0, -500, 0), Vec3(0, 0, 0)});
    slide.animationHolders.push_back(step);
    Gm().animateUi = &slide;
    for (int i = 0; i < 3; ++i) Gm().LoseLP();
    ASSERT_EQ(Time::TimeScale(), 0);

    Gm().Continue();
    tw.StepSeconds(0.4);
    EXPECT_EQ(Time::TimeScale(), 0);  // the slide plays on real time while the game is frozen
    // Brings the total to 0.6 s, past the slide's 0.5 s. The check at 0.4 s fell before its end,
    // so the two readings enclose the moment time resumes.
    tw.StepSeconds(0.2);
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_EQ(rect.AnchoredPosition(), Vec2(0, 0));
}

// With no slide assigned there is no end of animation to resume on, so time stays at 0 and an
// error naming the field is logged.
TEST_F(GameManagerTest, ContinueWithoutAnimationStaysFrozenAndSaysSo) {
    Load("Classique");
    for (int i = 0; i < 3; ++i) Gm().LoseLP();
    Gm().Continue();
    tw.Step(3);
    EXPECT_EQ(Time::TimeScale(), 0);
    EXPECT_TRUE(tw.LoggedContaining("animateUi", LogLevel::Error));
}
