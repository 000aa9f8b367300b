/*
 * Drives InfoPopUpManager through a small menu scene and checks what the player sees as frames
 * pass. The first frame takes the highest unlocked chapter, marks it as shown in SaveData and, if
 * a model exists for it, fits the avatar, slides the panel in, types the message letter by letter,
 * holds and slides out. The mark outlives the scene within one TestWorld, which is how the tests
 * play a second visit. Save data has to be prepared before the first step, because that step
 * already acts on it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/levels/InfoPopUpManager.h"
#include "game/save/SaveData.h"
#include "support/TestWorld.h"

using namespace game;
using engine::Entity;
using engine::Ref;
using testing_support::TestWorld;

namespace {

// 1/20 s frames: the 0.1 s letter waits fall on whole frames.
constexpr float kFrame = 1.0f / 20.0f;

struct Popup {
    Ref<InfoPopUpManager> manager;
    Ref<Entity> managerEntity;
    Ref<Entity> canvas;
    Ref<engine::UiRect> panel;
    Ref<engine::Image> avatar;
    Ref<engine::Text> text;

    bool Shown() const { return canvas->ActiveSelf(); }
    const std::string& Typed() const { return text->GetText(); }
};

std::shared_ptr<engine::Sprite> Picture(int w, int h) {
    auto s = std::make_shared<engine::Sprite>();
    s->width = w;
    s->height = h;
    return s;
}

Popup BuildMenu(TestWorld& tw, std::vector<InfoModel> models, float speed = 10) {
    Popup p;
    tw.LoadCodeScene("MainMenu", [&](engine::World& w) {
        Entity& canvas = w.CreateEntity("InfoCanvas");
        canvas.SetActive(false);
        Entity& panelEntity = w.CreateEntity("InfoPanel", &canvas);
        auto& panel = panelEntity.AddComponent<engine::UiRect>();
        Entity& avatarEntity = w.CreateEntity("Avatar", &panelEntity);
        auto& avatarRect = avatarEntity.AddComponent<engine::UiRect>();
        // A wide box makes both kinds of fit visible: a 400x100 picture turns it into 200x50, a
        // 50x100 picture into 50x100.
        avatarRect.sizeDelta = {200, 100};
        auto& avatar = avatarEntity.AddComponent<engine::Image>();
        auto& text = w.CreateEntity("Message", &panelEntity).AddComponent<engine::Text>();
        // The placeholder shows whether a popup ever started, since starting one clears the text.
        text.SetText("as saved");

        Entity& e = w.CreateEntity("InfoPopUp");
        auto& manager = e.AddComponent<InfoPopUpManager>();
        manager.messageSpeed = speed;
        // The models are moved out of the parameter, so this builder can fill the scene only once
        // per BuildMenu call.
        manager.infoModels = std::move(models);
        manager.avatarImage = &avatar;
        manager.messageText = &text;
        manager.infoCanvas = &canvas;
        manager.infoPanel = &panel;
        p = {&manager, &e, &canvas, &panel, &avatar, &text};
    });
    return p;
}

std::vector<InfoModel> Models() {
    return {{"", 1, "Hi", Picture(400, 100)}, {"", 3, "Trois", Picture(50, 100)}};
}

}  // namespace

TEST(InfoPopUpManagerTest, ShowsOnceForTheHighestChapterWithItsTimeline) {
    TestWorld tw({}, 1, kFrame);
    Popup p = BuildMenu(tw, Models(), 10);
    // The models are built without a name; the manager derives it from the chapter number, before
    // the first frame.
    EXPECT_EQ(p.manager->infoModels[1].chapterName, "Chapter 3");
    tw.Step();  // first frame: the chapter is marked, the popup starts
    EXPECT_TRUE(SaveData::IsAlreadyShownInfoPop(1));
    EXPECT_TRUE(p.Shown());
    EXPECT_EQ(p.Typed(), "");
    EXPECT_GT(p.panel->AnchoredPosition().x, 1000);  // from 1493, one frame into the slide
    EXPECT_EQ(p.avatar->sprite, p.manager->infoModels[0].sprite);
    EXPECT_EQ(p.avatar->GetComponent<engine::UiRect>()->sizeDelta, engine::Vec2(200, 50));

    tw.StepSeconds(1.0);  // the slide in ends and the first letter shows
    EXPECT_FLOAT_EQ(p.panel->AnchoredPosition().x, -10);
    EXPECT_EQ(p.Typed(), "H");
    tw.StepSeconds(0.1);
    EXPECT_EQ(p.Typed(), "Hi");
    p.manager->RunInfo();  // one popup at a time
    // The whole run lasts past 3.15 s after the first frame (1.0 + 0.1 + 2.05) and is over by 3.25
    // s; a second run started by RunInfo would keep the canvas up longer.
    tw.StepSeconds(2.05);
    EXPECT_TRUE(p.Shown());
    tw.StepSeconds(0.1);
    EXPECT_FALSE(p.Shown());
    EXPECT_FLOAT_EQ(p.panel->AnchoredPosition().x, 1493);
    EXPECT_TRUE(p.manager->CanShowPopUp());

    // The next visit shows nothing.
    Popup again = BuildMenu(tw, Models(), 10);
    // 30 frames are 1.5 s, enough for a slide in and the first letters had a popup started.
    tw.Step(30);
    EXPECT_FALSE(again.Shown());
    EXPECT_EQ(again.Typed(), "as saved");
}

TEST(InfoPopUpManagerTest, APassedOverChapterNeverGetsItsPopup) {
    TestWorld tw({}, 1, kFrame);
    SaveData::SaveAlreadyShownInfoPop(1);
    // Chapter 1 is already marked and the save jumps straight to 3, so 2 is never the highest
    // chapter on a visit.
    SaveData::SetSavedChapterUnlocked(3);
    Popup p = BuildMenu(tw, Models());
    tw.Step();
    EXPECT_TRUE(p.Shown());
    EXPECT_TRUE(SaveData::IsAlreadyShownInfoPop(3));
    EXPECT_FALSE(SaveData::IsAlreadyShownInfoPop(2));
    // A tall portrait keeps the box's height.
    EXPECT_EQ(p.avatar->GetComponent<engine::UiRect>()->sizeDelta, engine::Vec2(50, 100));
}

TEST(InfoPopUpManagerTest, AChapterWithoutAModelIsMarkedAndNotTriedAgain) {
    TestWorld tw({}, 1, kFrame);
    SaveData::SetSavedChapterUnlocked(2);
    Popup p = BuildMenu(tw, Models());
    tw.Step(5);
    EXPECT_TRUE(tw.Logged("Forgot to add info model for chapter no: 2"));
    EXPECT_FALSE(p.Shown());
    // The chapter is marked even though nothing could be shown; otherwise the next visit would log
    // the same error again.
    EXPECT_TRUE(SaveData::IsAlreadyShownInfoPop(2));
    EXPECT_FALSE(p.manager->CanShowPopUp());

    tw.ClearLogs();
    BuildMenu(tw, Models());
    tw.Step(5);
    EXPECT_EQ(tw.ErrorCount(), 0);
}

TEST(InfoPopUpManagerTest, StopAndHideEndsThePopupUntilTheComponentIsDisabled) {
    TestWorld tw({}, 1, kFrame);
    Popup p = BuildMenu(tw, Models(), 10);
    tw.Step();
    tw.StepSeconds(1.0);
    ASSERT_EQ(p.Typed(), "H");
    p.manager->StopAndHide();
    EXPECT_FALSE(p.Shown());
    tw.StepSeconds(3.0);
    EXPECT_EQ(p.Typed(), "H");
    EXPECT_FALSE(p.Shown());

    // RunInfo has no effect after a stop until the component has been disabled.
    p.manager->RunInfo();
    tw.Step();
    EXPECT_FALSE(p.Shown());

    p.managerEntity->SetActive(false);
    p.managerEntity->SetActive(true);
    p.manager->RunInfo();  // a bound run shows the chapter again, marked or not
    EXPECT_TRUE(p.Shown());
    EXPECT_EQ(p.Typed(), "");
}

TEST(InfoPopUpManagerTest, StopAndHideWithoutAPopupOnlyHides) {
    TestWorld tw({}, 1, kFrame);
    SaveData::SaveAlreadyShownInfoPop(1);
    Popup p = BuildMenu(tw, Models());
    tw.Step();
    p.canvas->SetActive(true);
    p.manager->StopAndHide();
    EXPECT_FALSE(p.Shown());
    // Nothing was running, so the stop does not block later popups.
    EXPECT_TRUE(p.manager->CanShowPopUp());
}

TEST(InfoPopUpManagerTest, AnEmptyMessageSlidesInHoldsAndSlidesOut) {
    TestWorld tw({}, 1, kFrame);
    Popup p = BuildMenu(tw, {{"", 1, "", Picture(64, 64)}});
    tw.Step();
    EXPECT_EQ(p.avatar->GetComponent<engine::UiRect>()->sizeDelta, engine::Vec2(100, 100));
    tw.StepSeconds(2.9);
    EXPECT_TRUE(p.Shown());
    // Gone by 3.05 s after the first frame, sooner than "Hi", which was still up at 3.15 s: no
    // letters, no letter waits.
    tw.StepSeconds(0.15);
    EXPECT_FALSE(p.Shown());
    EXPECT_EQ(p.Typed(), "");
}
