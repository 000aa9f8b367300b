// The game's IntroStory scene played as a player would, through the real build list: the intro
// card holds time until "Commencer", every line is read to its end and closed, the video runs
// to its end or is skipped, and the story ends in the main menu without an error. "Passer"
// leads to the main menu from anywhere in the story. A glimpse of the video plays above it all.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Time.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "engine/video/VideoPlayer.h"
#include "game/presentation/DialogueControl.h"
#include "game/presentation/VideoRunner.h"
#include "support/TestWorld.h"

using engine::Entity;
using testing_support::TestWorld;

namespace {

class IntroStory : public ::testing::Test {
  protected:
    // As the game starts with "--scene IntroStory": Boot's first frame, then the story.
    void SetUp() override {
        ASSERT_TRUE(engine::LoadBuildList(tw.world()));
        ASSERT_TRUE(tw->LoadSceneNow(0));
        tw->OverrideNextLoad(tw->SceneIndexOf("IntroStory"));
        tw.Step();
        ASSERT_EQ(tw->ActiveSceneName(), "IntroStory");
    }

    // The entity at `path` when it is shown.
    Entity* Find(const std::string& path) {
        Entity* e = tw->FindByPath(path);
        return e && e->ActiveInHierarchy() ? e : nullptr;
    }
    bool Click(const std::string& path) {
        Entity* e = Find(path);
        if (!e) return false;
        e->GetComponent<engine::Button>()->Click();
        return true;
    }
    // Steps until `done` holds, at most `seconds` of play; true when it held.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < seconds * 60 && !done(); ++i) tw.Step();
        return done();
    }
    bool InMainMenu() { return tw->ActiveSceneName() == "MainMenu"; }

    // Commencer, then every line typed to its end and closed; returns the lines read.
    int ReadTheDialogue() {
        tw.Step(10);
        EXPECT_EQ(engine::Time::TimeScale(), 0) << "the intro card holds time";
        EXPECT_TRUE(Click("Canvas/IntroCard/Window/Commencer"));
        EXPECT_EQ(engine::Time::TimeScale(), 1);
        EXPECT_FALSE(Find("Canvas/IntroCard"));
        auto* control = tw->FindObjectOfType<game::DialogueControl>();
        EXPECT_TRUE(control);
        const size_t lines = control ? control->dialogues.size() : 0;
        EXPECT_GE(lines, 6u);
        EXPECT_LE(lines, 10u);
        int read = 0;
        for (size_t i = 0; i < lines; ++i) {
            if (!StepUntil([&] { return Find("DialogueBox/Panel/Next") != nullptr; }, 10)) break;
            const auto* caption = Find("DialogueBox/Panel/Next/Label")->GetComponent<engine::Text>();
            EXPECT_EQ(caption->GetText(), i + 1 == lines ? "Fermer" : "Suivant") << i;
            EXPECT_EQ(Find("DialogueBox/Panel/Line")->GetComponent<engine::Text>()->GetText(),
                      control->dialogues[i].dialogueText);
            Click("DialogueBox/Panel/Next");
            ++read;
        }
        return read;
    }

    TestWorld tw;
};

}  // namespace

TEST_F(IntroStory, DialogueThenTheWholeVideoThenTheMainMenu) {
    const auto* control = tw->FindObjectOfType<game::DialogueControl>();
    ASSERT_TRUE(control);
    EXPECT_EQ(ReadTheDialogue(), static_cast<int>(control->dialogues.size()));
    ASSERT_TRUE(StepUntil([&] { return Find("VideoScreen/VideoCanvas/Skip") != nullptr; }, 3));
    EXPECT_FALSE(Find("DialogueBox")) << "the box is gone once the dialogue is closed";
    // The clip plays out and fades; nothing is pressed.
    EXPECT_FALSE(StepUntil([&] { return InMainMenu(); }, 5));
    EXPECT_TRUE(StepUntil([&] { return InMainMenu(); }, 20));
    EXPECT_EQ(tw.ErrorCount(), 0);
}

TEST_F(IntroStory, SkippingTheVideoLeadsToTheMainMenu) {
    ReadTheDialogue();
    ASSERT_TRUE(StepUntil([&] { return Find("VideoScreen/VideoCanvas/Skip") != nullptr; }, 3));
    tw.Step(30);
    Click("VideoScreen/VideoCanvas/Skip");
    EXPECT_TRUE(StepUntil([&] { return InMainMenu(); }, 1.5));
    EXPECT_EQ(tw.ErrorCount(), 0);
}

// "Passer" on the frozen card, in the middle of the dialogue, and during the video.
TEST_F(IntroStory, PasserLeadsToTheMainMenuFromAnywhere) {
    for (int when = 0; when < 3; ++when) {
        if (when > 0) SetUp();
        tw.Step(5);
        if (when >= 1) {
            Click("Canvas/IntroCard/Window/Commencer");
            tw.Step(60);
            ASSERT_TRUE(Find("DialogueBox/Panel"));
        }
        if (when == 2) {
            Click("DialogueBox/Panel/Skip");
            ASSERT_TRUE(StepUntil([&] { return tw->FindObjectOfType<game::VideoRunner>() != nullptr; }, 1));
            tw.Step(60);
        }
        ASSERT_TRUE(Click("TopCanvas/Passer")) << when;
        tw.Step(2);
        EXPECT_TRUE(InMainMenu()) << when;
        EXPECT_EQ(engine::Time::TimeScale(), 1) << when;
    }
    EXPECT_EQ(tw.ErrorCount(), 0);
}

// The glimpse of the video above the story plays from the start, on a texture of the clip's size,
// and gives way to the chapter's story panel 12 s into the story.
TEST_F(IntroStory, TeaserGivesWayToTheStoryPanel) {
    tw.Step(5);
    Entity* picture = Find("Canvas/Teaser/Picture");
    ASSERT_TRUE(picture);
    auto* player = picture->GetComponent<engine::VideoPlayer>();
    auto* image = picture->GetComponent<engine::RawImage>();
    EXPECT_TRUE(player->IsPlaying());
    ASSERT_TRUE(image->renderTexture);
    EXPECT_EQ(image->renderTexture->Width(), player->clip->width);
    EXPECT_EQ(image->renderTexture->Height(), player->clip->height);
    EXPECT_FALSE(Find("Canvas/StoryPanel"));

    Click("Canvas/IntroCard/Window/Commencer");
    tw.StepSeconds(11.9);
    EXPECT_TRUE(Find("Canvas/Teaser"));
    tw.StepSeconds(0.2);
    EXPECT_FALSE(Find("Canvas/Teaser"));
    EXPECT_TRUE(Find("Canvas/StoryPanel"));
    EXPECT_EQ(tw.ErrorCount(), 0);
}
