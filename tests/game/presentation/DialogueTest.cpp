// The story dialogue box of the game's content (templates/dialogue_box.json) driven by a
// DialogueControl made in code: typing on scaled time, the next and close captions, skipping,
// portraits on either side, and the end of a dialogue that cannot be typed.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Widgets.h"
#include "game/presentation/DialogueControl.h"
#include "game/presentation/DialogueRunner.h"
#include "support/SceneFields.h"
#include "support/TestWorld.h"

using namespace game;
using engine::Entity;
using engine::Ref;
using engine::Vec2;
using engine::Vec3;
using testing_support::TestWorld;

namespace {

// 1/20 s frames: at 20 letters a second each letter takes one frame.
constexpr float kFrame = 1.0f / 20.0f;

std::shared_ptr<engine::Sprite> Picture(int w, int h) {
    auto s = std::make_shared<engine::Sprite>();
    s->width = w;
    s->height = h;
    return s;
}

Dialogue Line(std::string name, std::string text, std::shared_ptr<engine::Sprite> sprite = nullptr,
              ImagePosition side = ImagePosition::Left, bool flip = false) {
    return {std::move(name), std::move(sprite), flip, side, std::move(text)};
}

// The dialogue box as the template builds it.
struct Box {
    Ref<DialogueRunner> runner;
    Ref<Entity> root, panel, next, skip, portrait, plate;
    Ref<engine::Text> name, line, nextLabel;

    bool Gone() const { return !root; }
};

struct Story {
    TestWorld tw{{}, 1, kFrame};
    Ref<DialogueControl> control;
    int finished = 0;

    explicit Story(std::vector<Dialogue> lines, float speed = 20) {
        tw.LoadCodeScene("IntroStory", [&](engine::World& w) {
            auto& c = w.CreateEntity("Dialogue").AddComponent<DialogueControl>();
            testing_support::SetFields(c, R"({"dialogueRunner": "@templates/dialogue_box", "playType": 1})");
            c.dialogueSpeed = speed;
            c.dialogues = std::move(lines);
            // As a listener set in the scene: it stays after the box removes the run-time ones.
            c.onDialogueFinished.AddPersistentListener([this] { ++finished; });
            control = &c;
        });
    }

    Box Run() {
        control->Run();
        return Latest();
    }
    Box Latest() {
        Box b;
        auto* runner = tw->FindObjectOfType<DialogueRunner>();
        if (!runner) return b;
        Entity& root = runner->GetEntity();
        b.runner = runner;
        b.root = &root;
        b.panel = root.FindPath("Panel");
        b.next = root.FindPath("Panel/Next");
        b.skip = root.FindPath("Panel/Skip");
        b.portrait = root.FindPath("Panel/Portrait");
        b.plate = root.FindPath("Panel/NamePlate");
        b.name = root.FindPath("Panel/NamePlate/Name")->GetComponent<engine::Text>();
        b.line = root.FindPath("Panel/Line")->GetComponent<engine::Text>();
        b.nextLabel = root.FindPath("Panel/Next/Label")->GetComponent<engine::Text>();
        return b;
    }
};

void Click(const Ref<Entity>& button) {
    button->GetComponent<engine::Button>()->Click();
}

engine::UiRect& RectOf(const Ref<Entity>& e) {
    return *e->GetComponent<engine::UiRect>();
}

}  // namespace

// Each UTF-16 unit shows one frame after the previous one (the first at once, one wait after
// the last); an accented letter is one unit, an emoji two, and its first half is never shown alone.
TEST(DialogueTest, TypesLineByLineWithNextAndCloseCaptions) {
    Story s({Line("Maître Kaki", "Été"), Line("Pépin", "Oh 🍑")});
    Box b = s.Run();
    EXPECT_TRUE(b.panel->ActiveSelf());
    EXPECT_EQ(b.name->GetText(), "Maître Kaki");
    EXPECT_EQ(b.line->GetText(), "É");
    EXPECT_FALSE(b.next->ActiveSelf());
    s.tw.Step();
    EXPECT_EQ(b.line->GetText(), "Ét");
    s.tw.Step();
    EXPECT_EQ(b.line->GetText(), "Été");
    EXPECT_FALSE(b.next->ActiveSelf());
    s.tw.Step();  // 3 units at 0.05 s: the next button after 0.15 s
    ASSERT_TRUE(b.next->ActiveSelf());
    EXPECT_EQ(b.nextLabel->GetText(), "Suivant");

    // One press starts exactly one line: the button hides in the same action.
    Click(b.next);
    EXPECT_FALSE(b.next->ActiveSelf());
    EXPECT_EQ(b.name->GetText(), "Pépin");
    const std::vector<std::string> typed = {"O", "Oh", "Oh ", "Oh ", "Oh 🍑"};
    for (size_t i = 0; i < typed.size(); ++i) {
        EXPECT_EQ(b.line->GetText(), typed[i]) << i;
        EXPECT_FALSE(b.next->ActiveSelf()) << i;
        s.tw.Step();
    }
    ASSERT_TRUE(b.next->ActiveSelf());
    EXPECT_EQ(b.nextLabel->GetText(), "Fermer");
    EXPECT_EQ(s.finished, 0);

    Click(b.next);
    EXPECT_FALSE(b.panel->ActiveSelf());
    EXPECT_EQ(s.finished, 1);
    EXPECT_EQ(s.control->onDialogueFinished.PersistentCount(), 1u);
    s.tw.Step();
    EXPECT_FALSE(b.Gone());
    s.tw.Step(2);  // 0.1 s after the close
    EXPECT_TRUE(b.Gone());
    EXPECT_EQ(s.finished, 1);
    EXPECT_EQ(s.tw.ErrorCount(), 0);
}

// Typing stands still while time is frozen; an empty line shows the next button at once.
TEST(DialogueTest, TypingHoldsWhileFrozenAndEmptyLinesWaitForNothing) {
    Story s({Line("A", ""), Line("B", "Oui")});
    Box b = s.Run();
    EXPECT_TRUE(b.next->ActiveSelf());
    Click(b.next);
    engine::Time::SetTimeScale(0);
    s.tw.Step(10);
    EXPECT_EQ(b.line->GetText(), "O");
    engine::Time::SetTimeScale(1);
    s.tw.Step(3);
    EXPECT_EQ(b.line->GetText(), "Oui");
    EXPECT_TRUE(b.next->ActiveSelf());
}

// Skip ends the dialogue at once wherever it is; pressing it again before the box is gone
// raises nothing more.
TEST(DialogueTest, SkipMidLineAndOnTheLastLineEndsOnce) {
    for (const bool lastLine : {false, true}) {
        Story s({Line("A", "Bonjour"), Line("B", "Salut")});
        Box b = s.Run();
        s.tw.Step(2);
        if (lastLine) {
            s.tw.Step(5);
            Click(b.next);
            s.tw.Step(5);
            ASSERT_EQ(b.nextLabel->GetText(), "Fermer");
        }
        const std::string typed = b.line->GetText();
        Click(b.skip);
        EXPECT_FALSE(b.panel->ActiveSelf()) << lastLine;
        EXPECT_FALSE(b.next->ActiveSelf()) << lastLine;
        EXPECT_EQ(s.finished, 1) << lastLine;
        EXPECT_TRUE(b.runner->IsFinished());
        b.runner->GetEntity().FindPath("Panel/Skip")->GetComponent<engine::Button>()->onClick.Invoke();
        s.tw.Step();
        EXPECT_EQ(b.line->GetText(), typed) << "no letter after the skip";
        EXPECT_EQ(s.finished, 1) << lastLine;
        s.tw.Step(2);
        EXPECT_TRUE(b.Gone()) << lastLine;
        EXPECT_EQ(s.finished, 1) << lastLine;
    }
}

// Portraits stand in the top corner of their side, mirrored on request, each fitted from the
// size the previous fit left; the box keeps its anchored position from whichever corner. A line
// without a portrait hides the box and leaves the name plate where it was.
TEST(DialogueTest, PortraitsSwitchSidesAndKeepTheirAnchoredPosition) {
    Story s({Line("Kaki", "a", Picture(256, 320), ImagePosition::Left, false),
             Line("Pépin", "b", Picture(400, 100), ImagePosition::Right, true), Line("Voix", "c"),
             Line("Kaki", "d", Picture(256, 320), static_cast<ImagePosition>(7), false)});
    Box b = s.Run();
    engine::UiRect& portrait = RectOf(b.portrait);
    const Vec3 designed = Vec3(0, -20, 0);

    EXPECT_TRUE(b.portrait->ActiveSelf());
    EXPECT_EQ(portrait.pivot, Vec2(0, 1));
    EXPECT_EQ(portrait.anchorMin, Vec2(0, 1));
    EXPECT_EQ(portrait.anchorMax, Vec2(0, 1));
    EXPECT_EQ(portrait.AnchoredPosition3D(), designed);
    EXPECT_GT(b.portrait->GetTransform().LocalScale().x, 0);
    EXPECT_EQ(portrait.sizeDelta, Vec2(192, 240));  // 240 x 240 box, the height kept
    EXPECT_EQ(RectOf(b.plate).AnchoredPosition3D(), Vec3(20, -20, 0));
    EXPECT_EQ(b.portrait->GetComponent<engine::Image>()->sprite->width, 256);

    s.tw.Step(2);
    Click(b.next);
    EXPECT_EQ(portrait.pivot, Vec2(1, 1));
    EXPECT_EQ(portrait.anchorMin, Vec2(1, 1));
    EXPECT_EQ(portrait.anchorMax, Vec2(1, 1));
    EXPECT_EQ(portrait.AnchoredPosition3D(), designed);
    EXPECT_LT(b.portrait->GetTransform().LocalScale().x, 0);
    EXPECT_EQ(portrait.sizeDelta, Vec2(192, 48));  // wide: the width kept from the last fit
    EXPECT_EQ(RectOf(b.plate).AnchoredPosition3D(), Vec3(-20, -20, 0));

    s.tw.Step(2);
    Click(b.next);
    EXPECT_FALSE(b.portrait->ActiveSelf());
    EXPECT_EQ(RectOf(b.plate).AnchoredPosition3D(), Vec3(-20, -20, 0));

    s.tw.Step(2);
    Click(b.next);  // any side but Left counts as Right; unflipped again
    EXPECT_TRUE(b.portrait->ActiveSelf());
    EXPECT_EQ(portrait.pivot, Vec2(1, 1));
    EXPECT_GT(b.portrait->GetTransform().LocalScale().x, 0);
    EXPECT_EQ(portrait.AnchoredPosition3D(), designed);
    EXPECT_EQ(s.tw.ErrorCount(), 0);
}

// A dialogue that cannot be typed says so and ends at once, raising its event, instead of
// leaving its box up for good.
TEST(DialogueTest, DialogueWithoutLinesOrSpeedEndsAtOnceWithAnError) {
    struct Case {
        std::vector<Dialogue> lines;
        float speed;
        std::string error;
    };
    const std::vector<Case> cases = {
        {{}, 20, "has no lines"},
        {{Line("A", "Bonjour")}, 0, "typing speed of 0"},
        {{Line("A", "Bonjour")}, -5, "typing speed of -5"},
        {{Line("A", "Bonjour")}, std::numeric_limits<float>::quiet_NaN(), "typing speed"},
    };
    for (const auto& c : cases) {
        Story s(c.lines, c.speed);
        Box b = s.Run();
        EXPECT_TRUE(s.tw.LoggedContaining(c.error, engine::LogLevel::Error)) << c.error;
        EXPECT_EQ(s.tw.ErrorCount(), 1) << c.error;
        EXPECT_EQ(s.finished, 1) << c.error;
        EXPECT_FALSE(b.panel->ActiveSelf()) << c.error;
        s.tw.Step(2);
        EXPECT_TRUE(b.Gone()) << c.error;
    }
}

// Playing by itself, the control opens a new box each time it is enabled.
TEST(DialogueTest, AutomaticDialogueRunsOnEveryEnable) {
    Story s({Line("A", "Bonjour")});
    s.control->playType = PlayType::AutomaticallyOnObjectEnable;
    Entity& holder = s.control->GetEntity();
    holder.SetActive(false);
    holder.SetActive(true);
    holder.SetActive(false);
    holder.SetActive(true);
    EXPECT_EQ(s.tw->FindObjectsOfType<DialogueRunner>().size(), 2u);
}
