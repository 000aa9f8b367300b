/*
 * Pause, intro, mission and settings panels are built in code, driven by calling component actions
 * by name, and judged by two results: whether a panel entity is active and what the global time
 * scale is. Component fields are filled from JSON in which "#path" strings point at entities, so
 * each builder creates those entities before it calls SetFields. Some actions take effect within
 * the call and are checked at once. The closing slide and the start-up behaviour need frames, so
 * those tests step the world first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Time.h"
#include "engine/scene/Registry.h"
#include "engine/ui/UiRect.h"
#include "game/presentation/AnimPauseMenu.h"
#include "game/presentation/AnimateUi.h"
#include "game/presentation/ClassicUIPanelController.h"
#include "game/presentation/MissionUI.h"
#include "game/presentation/PauseMenu.h"
#include "support/SceneFields.h"
#include "game/presentation/UIPanelController.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::SetFields;
using testing_support::TestWorld;

namespace {

// A quarter of a second per frame keeps the counts small: the 0.5 s slide takes exactly two steps.
constexpr float kFrame = 0.25f;

// Reads the entity's own active flag, not its parents'. The path must exist, since the lookup
// result is dereferenced directly; hidden entities have to be found too, or the checks for a
// closed panel could not run.
bool Shown(World& w, const char* path) {
    return w.FindByPath(path)->ActiveSelf();
}

// A pause window that slides its button out over half a second and then hides itself; the
// pause menu sits on an object of its own.
struct PauseScene {
    // The world owns the entities, so the two pointers below are good only as long as this member
    // lives.
    TestWorld tw{{}, 1234, kFrame};
    game::PauseMenu* menu = nullptr;
    UiRect* button = nullptr;

    PauseScene() {
        tw.LoadCodeScene("Play", [&](World& w) {
            auto& canvas = w.CreateEntity("Canvas");
            auto& window = w.CreateEntity("PauseWindow", &canvas);
            button = &w.CreateEntity("Button", &window).AddComponent<UiRect>();
            SetFields(window.AddComponent<game::AnimateUi>(), R"({"animationPlayType": 1,
                "actionAfterAnimationFinished": 1, "affectedObject": "#Canvas/PauseWindow",
                "animationHolders": [{"name": "out", "duration": 0.5, "playSimultaneously": false,
                  "animationData": [{"element": "#Canvas/PauseWindow/Button:UiRect",
                                     "startPosition": [0, 0, 0], "endPosition": [0, -800, 0]}]}]})");
            // Hidden only after its fields are set, so that a shown window later can only come
            // from the Pause action.
            window.SetActive(false);
            // The menu is a sibling of the window, not its child. Hiding the window at the end of
            // the slide therefore leaves the menu active to finish Continue and restore time.
            menu = &w.CreateEntity("PauseHost", &canvas).AddComponent<game::PauseMenu>();
            SetFields(*menu, R"({"PauseMenuPanel": "#Canvas/PauseWindow",
                                 "animateUi": "#Canvas/PauseWindow:AnimateUi"})");
        });
    }
    bool WindowShown() { return Shown(tw.world(), "Canvas/PauseWindow"); }
};

}  // namespace

// No frame is stepped between the calls and the checks, so both actions must do all their work
// before they return. Resume also skips the slide that Continue plays.
TEST(PauseMenu, PauseThenResumeRunsAgainAtOnce) {
    PauseScene s;
    Registry::CallAction(*s.menu, "Pause");
    EXPECT_TRUE(s.WindowShown());
    EXPECT_EQ(Time::TimeScale(), 0);
    Registry::CallAction(*s.menu, "Resume");
    EXPECT_FALSE(s.WindowShown());
    EXPECT_EQ(Time::TimeScale(), 1);
}

// With 0.25 s frames the sequence is: frames 1 and 2 play the slide to -800, frame 3 hides the
// window, frame 4 sets the time scale back to 1.
TEST(PauseMenu, ContinueStaysFrozenForTheClosingAnimationAndOneFrameMore) {
    PauseScene s;
    Registry::CallAction(*s.menu, "Pause");
    // Taken before Continue, so the final check counts the whole sequence: two slide frames, one
    // for hiding and one more make f0 + 4.
    const uint64_t f0 = Time::FrameCount();
    Registry::CallAction(*s.menu, "Continue");
    s.tw.Step(2);  // the slide plays on real time while frozen
    EXPECT_EQ(s.button->AnchoredPosition3D(), Vec3(0, -800, 0));
    EXPECT_TRUE(s.WindowShown());
    EXPECT_EQ(Time::TimeScale(), 0);
    s.tw.Step();  // the window hides itself after the slide
    EXPECT_FALSE(s.WindowShown());
    EXPECT_EQ(Time::TimeScale(), 0);
    s.tw.Step();
    EXPECT_EQ(Time::FrameCount(), f0 + 4);
    EXPECT_EQ(Time::TimeScale(), 1);
}

// Hiding the menu's entity cuts Continue short, and time then stays at 0 until something else
// restores it.
TEST(PauseMenu, ContinueEndsWithoutRestoringTimeWhenTheMenuIsHidden) {
    PauseScene s;
    Registry::CallAction(*s.menu, "Pause");
    Registry::CallAction(*s.menu, "Continue");
    // One frame is 0.25 s, half of the slide, so the menu is hidden while Continue is still under
    // way.
    s.tw.Step();
    s.menu->GetEntity().SetActive(false);
    // Ten frames are well past the four that Continue normally needs, so a late restore would show
    // up here.
    s.tw.Step(10);
    EXPECT_EQ(Time::TimeScale(), 0);
}

// Three ways of closing a start panel share one set of checks. A case supplies a builder for its
// controller, the action to call and whether that action also hides the panel.
TEST(IntroPanels, SceneStartsFrozenUntilItsPanelIsClosed) {
    struct Case {
        const char* name;
        std::function<Component&(World&)> make;  // the controller, its panel at "Panel"
        const char* close;
        // False for releaseAnimation, which lets time run but leaves the panel active.
        bool hidesPanel;
    };
    const Case cases[] = {
        {"intro panel",
         [](World& w) -> Component& {
             auto& c = w.CreateEntity("Controller").AddComponent<game::UIPanelController>();
             SetFields(c, R"({"panelLevel": "#Panel"})");
             return c;
         },
         "fenetre", true},
        {"welcome panel closed",
         [](World& w) -> Component& {
             auto& c = w.CreateEntity("Controller").AddComponent<game::ClassicUIPanelController>();
             SetFields(c, R"({"welcomePanelClassique": "#Panel"})");
             return c;
         },
         "PanelClassiqueDeactivated", true},
        {"welcome animation released",
         [](World& w) -> Component& {
             auto& c = w.CreateEntity("Controller").AddComponent<game::ClassicUIPanelController>();
             SetFields(c, R"({"welcomePanelClassique": "#Panel"})");
             return c;
         },
         "releaseAnimation", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld tw{{}, 1234, kFrame};
        Component* controller = nullptr;
        tw.LoadCodeScene("Level", [&](World& w) {
            // Created before the controller, whose JSON fields refer to it by path.
            w.CreateEntity("Panel");
            controller = &c.make(w);
        });
        // Eight frames are 2 s, which shows that the freeze lasts until the closing action instead
        // of running out.
        tw.Step(8);
        EXPECT_EQ(Time::TimeScale(), 0);
        // A false result stops the test here, so a name the registry does not know cannot be
        // mistaken for an action without effect.
        ASSERT_TRUE(Registry::CallAction(*controller, c.close));
        EXPECT_EQ(Time::TimeScale(), 1);
        EXPECT_EQ(Shown(tw.world(), "Panel"), !c.hidesPanel);
    }
}

TEST(ClassicUIPanelController, WelcomeFreezeAndBackgroundOverlays) {
    TestWorld tw{{}, 1234, kFrame};
    game::ClassicUIPanelController* c = nullptr;
    tw.LoadCodeScene("Classique", [&](World& w) {
        // All four panels start hidden, so each one found active later was opened by an action.
        for (const char* name : {"Welcome", "Bg1", "Bg2", "Bg3"}) w.CreateEntity(name).SetActive(false);
        c = &w.CreateEntity("Controller").AddComponent<game::ClassicUIPanelController>();
        SetFields(*c, R"({"welcomePanelClassique": "#Welcome", "panelbackground1": "#Bg1",
                          "panelbackground2": "#Bg2", "panelbackground3": "#Bg3"})");
    });
    tw.Step();
    // The scene start has already had its frame; time is set running again so that the 0 below can
    // only come from PanelClassiqueAccueil.
    Time::SetTimeScale(1);
    Registry::CallAction(*c, "PanelClassiqueAccueil");
    EXPECT_EQ(Time::TimeScale(), 0);
    EXPECT_FALSE(Shown(tw.world(), "Welcome")) << "the welcome panel itself is not touched";

    for (const char* action : {"panelBackGround1", "panelBackGround2", "panelBackGround3"})
        Registry::CallAction(*c, action);
    EXPECT_TRUE(Shown(tw.world(), "Bg1") && Shown(tw.world(), "Bg2") && Shown(tw.world(), "Bg3"));
    // The fourth action opens nothing: it closes the first two overlays and leaves the third.
    Registry::CallAction(*c, "panelBackGround4");
    EXPECT_FALSE(Shown(tw.world(), "Bg1"));
    EXPECT_FALSE(Shown(tw.world(), "Bg2"));
    EXPECT_TRUE(Shown(tw.world(), "Bg3")) << "the third overlay stays";
    EXPECT_EQ(Time::TimeScale(), 0);
}

// Time is stopped before the scene loads and the story panel is created active, so both results
// after one frame are changes made by MissionUI.
TEST(MissionUI, StoryPanelIsClosedAndTimeRunsWhenTheSceneStarts) {
    TestWorld tw{{}, 1234, kFrame};
    Time::SetTimeScale(0);
    tw.LoadCodeScene("Missions", [&](World& w) {
        w.CreateEntity("Story");
        SetFields(w.CreateEntity("UI").AddComponent<game::MissionUI>(), R"({"PanelHistoire": "#Story"})");
    });
    tw.Step();
    EXPECT_FALSE(Shown(tw.world(), "Story"));
    EXPECT_EQ(Time::TimeScale(), 1);
}

// Unlike the pause menu, this one leaves the time scale at 1 while its panel is open. Both actions
// work within the call, without a frame.
TEST(AnimPauseMenu, OpensAndClosesTheSettingsPanelWithoutPausing) {
    TestWorld tw{{}, 1234, kFrame};
    game::AnimPauseMenu* m = nullptr;
    tw.LoadCodeScene("Play", [&](World& w) {
        w.CreateEntity("Settings").SetActive(false);
        m = &w.CreateEntity("Menu").AddComponent<game::AnimPauseMenu>();
        SetFields(*m, R"({"PanelSetting": "#Settings"})");
    });
    Registry::CallAction(*m, "Open");
    EXPECT_TRUE(Shown(tw.world(), "Settings"));
    EXPECT_EQ(Time::TimeScale(), 1);
    Registry::CallAction(*m, "close");
    EXPECT_FALSE(Shown(tw.world(), "Settings"));
}
