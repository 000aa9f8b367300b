/*
 * A pause window written as scene JSON is loaded from a file and worked through its buttons alone,
 * so the test covers the path from a click through the onClick binding to the pause menu, and from
 * there to the closing slide. It then counts the frames until time runs again.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/scene/SceneContent.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Widgets.h"

using namespace engine;

namespace {

// The pause window as the play scenes write it: buttons bound to the pause menu, a closing slide
// that hides the window, the menu on an object that stays shown.
constexpr const char* kPauseScene = R"({
  "entities": [{
    "name": "Canvas", "components": [{"type": "Canvas"}],
    "children": [
      {"name": "PauseButton", "rect": {"position": [900, 500]},
       "components": [{"type": "Button", "fields": {"onClick": [{"target": "#Canvas/Menu:PauseMenu", "method": "Pause"}]}}]},
      {"name": "Menu", "components": [{"type": "PauseMenu", "fields": {
        "PauseMenuPanel": "#Canvas/PauseWindow", "animateUi": "#Canvas/PauseWindow:AnimateUi"}}]},
      {"name": "PauseWindow", "active": false, "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
       "components": [{"type": "AnimateUi", "fields": {
         "animationPlayType": 1, "actionAfterAnimationFinished": 1, "affectedObject": "#Canvas/PauseWindow",
         "animationHolders": [{"name": "out", "duration": 0.5, "playSimultaneously": false, "animationData": [
           {"element": "#Canvas/PauseWindow/Continue:UiRect", "startPosition": [0, 0, 0], "endPosition": [0, -1200, 0]}]}]}}],
       "children": [
         {"name": "Continue", "rect": {"position": [0, 0]},
          "components": [{"type": "Button", "fields": {"onClick": [{"target": "#Canvas/Menu:PauseMenu", "method": "Continue"}]}}]}
       ]}
    ]
  }]
})";

}  // namespace

// Adds nothing to the base fixture, which provides Write, LoadScene, world, tw and Errors; it only
// gives the suite its own name.
class PauseSceneFile : public testing_support::SceneContentTest {};

TEST_F(PauseSceneFile, ButtonsPauseAndContinueThroughTheClosingSlide) {
    Write("scenes/Pause.json", kPauseScene);
    ASSERT_TRUE(LoadScene("scenes/Pause.json")) << Errors();
    // Looked up while the window is still hidden, and kept for use after it has been shown and
    // hidden again.
    Entity* window = world().FindByPath("Canvas/PauseWindow");
    Entity* resume = world().FindByPath("Canvas/PauseWindow/Continue");

    world().FindByPath("Canvas/PauseButton")->GetComponent<Button>()->Click();
    EXPECT_TRUE(window->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 0);

    resume->GetComponent<Button>()->Click();
    int frozenFrames = 0;
    // Counts the steps taken while time is frozen. The limit of 100 ends the loop if time never
    // restarts, and the count check below then fails instead of the test hanging.
    for (; frozenFrames < 100 && Time::TimeScale() == 0; ++frozenFrames) tw().Step();
    EXPECT_FALSE(window->ActiveSelf());
    // The end position of the slide is kept after the window has hidden itself.
    EXPECT_EQ(resume->GetComponent<UiRect>()->AnchoredPosition3D(), Vec3(0, -1200, 0));
    // 30 real frames of slide, the frame of its after-action, and one more.
    EXPECT_EQ(frozenFrames, 32);
    EXPECT_EQ(tw().ErrorCount(), 0) << Errors();
}
