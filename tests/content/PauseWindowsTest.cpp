// The pause windows of the game's own content, in process: pausing at any moment of a wave
// announcement must leave a working pause window, the announcement must still leave the screen,
// and every pause window slides in and resumes play only once it has slid out.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Store.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTestSupport.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

constexpr const char* kWaveScene = "Classique";
// The announcement: slide in 0.4 s, hold 1.2 s, slide out 0.4 s.
constexpr double kAnnouncement = 2.0;

struct WaveScene {
    testing_support::TestWorld tw;
    ui_test::ScriptedPointer* pointer = nullptr;

    WaveScene() {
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
    WaveScene scene;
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
    WaveScene scene;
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
