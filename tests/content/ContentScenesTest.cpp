// Scenes of the game's own content, in process: pausing at any moment of a wave announcement
// must leave a working pause window, the announcement must still leave the screen, and every
// pause window slides in and resumes play only once it has slid out; the menu's blade and bombs
// and the classic fall zone.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Store.h"
#include "engine/render/Camera.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTestSupport.h"
#include "game/play/GameManager.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

constexpr const char* kWaveScene = "Classique";
// The announcement: slide in 0.4 s, hold 1.2 s, slide out 0.4 s.
constexpr double kAnnouncement = 2.0;

struct ContentScene {
    testing_support::TestWorld tw;
    ui_test::ScriptedPointer* pointer = nullptr;

    ContentScene() {
        Input::SetScreenSize(1920, 1080);
        auto p = std::make_unique<ui_test::ScriptedPointer>();
        pointer = p.get();
        tw->AddModule(std::move(p));
        EXPECT_TRUE(LoadBuildList(tw.world()));
    }

    Entity* At(const std::string& path) {
        Entity* e = tw->FindByPath(path);
        EXPECT_NE(e, nullptr) << path;
        return e;
    }
    Vec3 Anchored(const std::string& path) { return At(path)->GetComponent<UiRect>()->AnchoredPosition3D(); }

    // Presses and releases the pointer where the element is on screen, as a player would.
    void Click(const std::string& path) {
        const std::optional<Vec2> at = UiInput::ScreenPositionOf(*At(path));
        ASSERT_TRUE(at) << path;
        const Vec2 p = *at;
        pointer->frames.push_back([p] { Input::PointerDown(p); });
        pointer->frames.push_back([] { Input::PointerUp(); });
        tw.Step(3);
    }

    // The scene freshly loaded and its welcome panel closed: the first announcement has begun.
    void StartWaves() {
        ASSERT_TRUE(tw->LoadSceneNow(tw->SceneIndexOf(kWaveScene)));
        tw.Step();
        Click("HUD/WelcomePanel/Window/Jouer");
        ASSERT_TRUE(At("WaveSpawner")->ActiveSelf());
    }
};

}  // namespace

TEST(PauseWindows, PauseAtAnyMomentOfAnAnnouncementGivesAWorkingWindow) {
    ContentScene scene;
    const int frames = static_cast<int>(kAnnouncement / 0.05) + 2;  // a little past its end too
    for (int k = 0; k <= frames; ++k) {
        SCOPED_TRACE("pause " + std::to_string(k * 0.05) + " s into the announcement");
        scene.StartWaves();
        scene.tw.Step(3 * k);  // 0.05 s at 60 frames a second
        scene.tw.ClearLogs();

        scene.Click("HUD/TopBar/Pause");
        scene.tw.StepSeconds(1.0);
        EXPECT_TRUE(scene.At("HUD/PausePanel")->ActiveInHierarchy());
        EXPECT_EQ(scene.Anchored("HUD/PausePanel/Window"), Vec3(0, 0, 0));
        EXPECT_EQ(Time::TimeScale(), 0);

        scene.Click("HUD/PausePanel/Window/Reprendre");
        for (int i = 0; i < 60 && Time::TimeScale() == 0; ++i) scene.tw.Step();
        EXPECT_EQ(Time::TimeScale(), 1);
        EXPECT_FALSE(scene.At("HUD/PausePanel")->ActiveInHierarchy());

        // Whatever the pause cut short, the announcement ends off the screen.
        scene.tw.StepSeconds(kAnnouncement);
        EXPECT_EQ(scene.Anchored("HUD/WavePanel/Label"), Vec3(-2000, 0, 0));
        EXPECT_EQ(scene.tw.ErrorCount(), 0);
    }
}

TEST(PauseWindows, EveryPauseWindowSlidesInAndResumesAfterSlidingOut) {
    struct Case {
        const char* scene;
        const char* start;  // the click that starts play
        const char* root;   // the canvas the pause button and window sit on
        const char* pause;
    };
    const Case cases[] = {
        {"Classique", "HUD/WelcomePanel/Window/Jouer", "HUD/", "HUD/TopBar/Pause"},
        {"Level2-7", "HUD/GoalPanel/Window/Jouer", "HUD/", "HUD/TopBar/Pause"},
        {"Niveau1", "Canvas/StartPanel/Window/Commencer", "Canvas/", "Canvas/HUD/Pause"},
    };
    ContentScene scene;
    Store::Instance().SetInt("CurrentPlayingChapter", 2);
    Store::Instance().SetInt("CurrentPlayingLevel", 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        const std::string panel = std::string(c.root) + "PausePanel";
        ASSERT_TRUE(scene.tw->LoadSceneNow(scene.tw->SceneIndexOf(c.scene)));
        scene.tw.StepSeconds(0.5);  // the goal panel slides in first
        scene.Click(c.start);
        scene.tw.StepSeconds(3.0);
        ASSERT_EQ(Time::TimeScale(), 1);

        scene.Click(c.pause);
        EXPECT_NE(scene.Anchored(panel + "/Window"), Vec3(0, 0, 0));  // on its way in
        scene.tw.StepSeconds(0.5);
        EXPECT_EQ(scene.Anchored(panel + "/Window"), Vec3(0, 0, 0));
        EXPECT_EQ(Time::TimeScale(), 0);

        scene.Click(panel + "/Window/Reprendre");
        int frozen = 0;
        for (; frozen < 60 && Time::TimeScale() == 0; ++frozen) scene.tw.Step();
        EXPECT_GE(frozen, 15);  // the window slides out while play stands still
        EXPECT_EQ(Time::TimeScale(), 1);
        EXPECT_FALSE(scene.At(panel)->ActiveInHierarchy());
        EXPECT_EQ(scene.tw.ErrorCount(), 0);
    }
}

// The menu's blade follows the pointer; touching one of the menu's bombs sets off a blast where the
// bomb is and jolts the camera, and the bomb stays.
TEST(MenuBlade, TouchingAMenuBombBlastsAndJoltsTheCamera) {
    ContentScene scene;
    ASSERT_TRUE(scene.tw->LoadSceneNow(scene.tw->SceneIndexOf("MainMenu")));
    scene.tw.Step();
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    const Vec3 cameraHome = camera->GetTransform().LocalPosition();
    const Vec3 bomb = scene.At("MenuBombs/Bomb1")->GetTransform().Position();
    EXPECT_EQ(scene.tw->Find("Blast"), nullptr);
    for (int i = 0; i <= 20; ++i) {
        const Vec3 p = camera->WorldToScreenPoint(bomb + Vec3(-3.0f + 0.15f * static_cast<float>(i), 0, 0));
        scene.pointer->frames.push_back([p] { Input::PointerMove(Vec2(p.x, p.y)); });
    }
    scene.tw.Step(25);
    Entity* blast = scene.tw->Find("Blast");
    ASSERT_NE(blast, nullptr);
    EXPECT_LT(glm::length(blast->GetTransform().Position() - bomb), 1.5f);
    EXPECT_NE(camera->GetTransform().LocalPosition(), cameraHome);
    EXPECT_LE(glm::length(camera->GetTransform().LocalPosition() - cameraHome), 0.1f * 10 + 1e-4f);
    EXPECT_NE(scene.tw->FindByPath("MenuBombs/Bomb1"), nullptr);
    EXPECT_EQ(scene.tw.ErrorCount(), 0);
}

// In the classic scene a fruit that falls past the launch line costs a life in the fall zone.
TEST(ClassicScene, FruitFallingIntoTheFallZoneCostsLives) {
    ContentScene scene;
    scene.StartWaves();
    ASSERT_TRUE(game::GameManager::instance);
    EXPECT_EQ(game::GameManager::instance->lifePoint, 3);
    scene.tw.StepSeconds(12.0);  // nobody swipes
    EXPECT_LT(game::GameManager::instance->lifePoint, 3);
    EXPECT_EQ(scene.tw.ErrorCount(), 0);
}

// The welcome panel's background buttons show their overlays; "Défaut" hides the first two only.
TEST(ClassicScene, WelcomePanelBackgroundButtons) {
    ContentScene scene;
    ASSERT_TRUE(scene.tw->LoadSceneNow(scene.tw->SceneIndexOf("Classique")));
    scene.tw.Step();
    for (const char* button : {"Fond1", "Fond3"}) scene.Click(std::string("HUD/WelcomePanel/Window/") + button);
    EXPECT_TRUE(scene.At("Fond1")->ActiveSelf());
    EXPECT_FALSE(scene.At("Fond2")->ActiveSelf());
    EXPECT_TRUE(scene.At("Fond3")->ActiveSelf());
    scene.Click("HUD/WelcomePanel/Window/Defaut");
    EXPECT_FALSE(scene.At("Fond1")->ActiveSelf());
    EXPECT_TRUE(scene.At("Fond3")->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 0);  // still the welcome panel
    EXPECT_EQ(scene.tw.ErrorCount(), 0);
}

// The timer's duration panel enters (its title drops in from above), and its pause window opens
// the volume settings, which slide away on Fermer, close at once on a tap beside them, and open
// again at rest.
TEST(TimerScene, DurationPanelEntersAndPauseWindowOpensItsSettings) {
    ContentScene scene;
    ASSERT_TRUE(scene.tw->LoadSceneNow(scene.tw->SceneIndexOf("Minuteur")));
    scene.tw.Step();
    const float dropping = scene.Anchored("Canvas/PanelMinuteurSetting/Window/Title").y;
    scene.tw.StepSeconds(2.0);
    EXPECT_GT(dropping, scene.Anchored("Canvas/PanelMinuteurSetting/Window/Title").y + 100);
    scene.Click("Canvas/PanelMinuteurSetting/Window/Demarrer");
    scene.tw.StepSeconds(1.0);
    scene.Click("Canvas/HUD/Pause");
    ASSERT_TRUE(scene.At("Canvas/PauseWindow")->ActiveInHierarchy());

    const std::string window = "Canvas/SettingsPanel/Window";
    for (int open = 0; open < 2; ++open) {
        scene.Click("Canvas/PauseWindow/Window/Reglages");
        scene.tw.StepSeconds(0.5);
        ASSERT_TRUE(scene.At("Canvas/SettingsPanel")->ActiveInHierarchy()) << open;
        EXPECT_EQ(scene.Anchored(window), Vec3(0, 0, 0)) << open;
        if (open == 0) {
            scene.Click(window + "/Fermer");
            EXPECT_TRUE(scene.At("Canvas/SettingsPanel")->ActiveInHierarchy());  // sliding away
            scene.tw.StepSeconds(0.5);
        } else {
            scene.Click("Canvas/SettingsPanel");
        }
        EXPECT_FALSE(scene.At("Canvas/SettingsPanel")->ActiveInHierarchy()) << open;
        EXPECT_TRUE(scene.At("Canvas/PauseWindow")->ActiveInHierarchy()) << open;
    }
    EXPECT_EQ(Time::TimeScale(), 0);
    EXPECT_EQ(scene.tw.ErrorCount(), 0);
}
