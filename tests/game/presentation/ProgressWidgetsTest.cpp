/*
 * Life icons and progress fills are checked on small scenes built in code. The life counter makes
 * its icons from a template and gives them up one per LoseLife call, with a frame stepped after
 * each call before the row is examined. The progress widgets are checked around enabling, when
 * they take their colour and reset their fill.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Image.h"
#include "game/presentation/LifeCounter.h"
#include "game/presentation/ProgressBar.h"
#include "game/presentation/ProgressBox.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// A counter on the "Lives" row, which also becomes the parent of its icons, and a separate score
// entity that the counter hides at game over.
struct LivesScene {
    TestWorld tw{{}, 1234, 0.25f};
    game::LifeCounter* counter = nullptr;
    Entity* row = nullptr;
    Entity* score = nullptr;

    explicit LivesScene(int lives) {
        auto icon = std::make_shared<CodeTemplate>("Life", [](World& w, Entity* parent) -> Entity& {
            auto& e = w.CreateEntity("Life", parent);
            // An offset other than zero, so the test can tell that an icon keeps the placement its
            // template gave it.
            e.GetTransform().SetLocalPosition({0, 7, 0});
            e.AddComponent<Image>();
            return e;
        });
        tw.LoadCodeScene("Menu", [&](World& w) {
            score = &w.CreateEntity("Score");
            row = &w.CreateEntity("Lives");
            counter = &row->AddComponent<game::LifeCounter>();
            counter->numberOfLives = lives;
            counter->lifePrefab = icon;
            counter->scoreText = score;
        });
        // The icons are counted only after this first frame.
        tw.Step();
    }
    void LoseLife() {
        Registry::CallAction(*counter, "LoseLife");
        tw.Step();
    }
};

}  // namespace

// Three lives go 3, 2, 1, 0, and the row loses one icon each time. The score stays visible at 1;
// reaching 0 hides it and logs "Game Over".
TEST(LifeCounter, MakesItsIconsAndLosesThemNewestFirstDownToGameOver) {
    LivesScene s(3);
    ASSERT_EQ(s.row->ChildCount(), 3u);
    EXPECT_EQ(s.row->Child(0)->GetTransform().LocalPosition(), Vec3(0, 7, 0));  // the template's placement
    Entity* first = s.row->Child(0);
    s.LoseLife();
    EXPECT_EQ(s.counter->numberOfLives, 2);
    EXPECT_EQ(s.row->ChildCount(), 2u);
    // The oldest icon is still in front, so the one removed came from the end of the row.
    EXPECT_EQ(s.row->Child(0), first);
    s.LoseLife();
    EXPECT_TRUE(s.score->ActiveSelf());
    EXPECT_FALSE(s.tw.Logged("Game Over"));
    s.LoseLife();
    EXPECT_EQ(s.row->ChildCount(), 0u);
    EXPECT_FALSE(s.score->ActiveSelf());
    EXPECT_TRUE(s.tw.Logged("Game Over"));

    // Past zero only the count goes on down, with a warning.
    s.tw.ClearLogs();
    // With the logs cleared and the score shown again, a second game over would be noticed.
    s.score->SetActive(true);
    s.LoseLife();
    EXPECT_EQ(s.counter->numberOfLives, -1);
    EXPECT_TRUE(s.score->ActiveSelf());
    EXPECT_FALSE(s.tw.Logged("Game Over"));
    EXPECT_TRUE(s.tw.LoggedContaining("no life icon left", LogLevel::Warning));
    EXPECT_EQ(s.tw.ErrorCount(), 0);
}

// Zero is a valid start: the row stays empty and so does the counter's own list.
TEST(LifeCounter, NoLivesMakeNoIcons) {
    LivesScene s(0);
    EXPECT_EQ(s.row->ChildCount(), 0u);
    EXPECT_TRUE(s.counter->lives.empty());
}

TEST(ProgressWidgets, EnablingTakesTheColourAndEmptiesTheFill) {
    TestWorld tw({}, 1234, 0.25f);
    Entity* host = nullptr;
    Image *fill = nullptr, *outline = nullptr, *boxFill = nullptr;
    game::ProgressBar* bar = nullptr;
    const Color orange{1, 0.5f, 0, 1};
    // The fields are set after AddComponent, so the widgets must read them once the builder is
    // done; the colours are checked without stepping a frame.
    tw.LoadCodeScene("Menu", [&](World& w) {
        host = &w.CreateEntity("Bars");
        fill = &w.CreateEntity("Fill", host).AddComponent<Image>();
        outline = &w.CreateEntity("Outline", host).AddComponent<Image>();
        boxFill = &w.CreateEntity("BoxFill", host).AddComponent<Image>();
        bar = &host->AddComponent<game::ProgressBar>();
        bar->bar_fill = fill;
        bar->bar_outline = outline;
        bar->color = orange;
        auto& box = host->AddComponent<game::ProgressBox>();
        box.fillbg = boxFill;
        box.color = orange;
    });
    for (Image* i : {fill, outline, boxFill}) EXPECT_EQ(i->color, orange);
    EXPECT_EQ(fill->FillAmount(), 0);
    EXPECT_EQ(boxFill->FillAmount(), 0);

    host->SetActive(false);
    // Spoils colour and fill while the host is inactive, so the values after enabling show what
    // the widgets reset themselves.
    for (Image* i : {fill, outline, boxFill}) i->color = Color::Red(), i->SetFillAmount(0.7f);
    host->SetActive(true);
    for (Image* i : {fill, outline, boxFill}) EXPECT_EQ(i->color, orange);
    EXPECT_EQ(fill->FillAmount(), 0);
    EXPECT_EQ(boxFill->FillAmount(), 0);
    EXPECT_EQ(outline->FillAmount(), 0.7f);  // the outline is not a fill

    // The progress action changes nothing.
    Registry::CallAction(*bar, "UpdateProgress", Json::array({0.5, 1.0}));
    // Four frames make one second, enough to reveal a fill that would start moving after the call.
    tw.Step(4);
    EXPECT_EQ(fill->FillAmount(), 0);
}
