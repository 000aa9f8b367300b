/*
 * Checks the timed mode: choosing a duration, the countdown, pausing, scoring, the stored best and
 * the replay. One helper builds the scene in code and keeps references to its labels, panels and
 * buttons; the tests call the controller or click the buttons, then read those labels back. The
 * controller holds the time scale at 0 until PanelMinuteurDeactivated is called, so a test that
 * needs a running clock calls that after Load. The scene is registered in a build list because the
 * replay loads it again by index.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Store.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/play/FruitTimer.h"
#include "game/play/MinuteurController.h"
#include "game/play/PlayScene.h"
#include "support/TestWorld.h"

using namespace engine;
using game::MinuteurController;
using play_test::PlayScene;
using testing_support::TestWorld;

namespace {

// Eight frames a second, so that whole seconds are whole frames.
constexpr float kFrame = 0.125f;

// The templates are made once, in the constructor, while Build assigns the references again each
// time the scene is loaded. After a reload the same object therefore leads to the new controller
// and labels.
struct TimerScene {
    PlayScene parts;  // the half, splash and floating-text templates
    std::shared_ptr<CodeTemplate> plusOne, fruit;
    Ref<MinuteurController> controller;
    Ref<Text> countdown, chrono, score, best, goScore, goBest, pauseBest, resetBest;
    Ref<Entity> settings, gameOver, pauseWindow, resetPanel, line;
    Ref<Button> up, down;

    TimerScene() {
        plusOne = std::make_shared<CodeTemplate>("PlusOne", [](World& w, Entity* parent) -> Entity& {
            auto& e = w.CreateEntity("PlusOne", parent);
            // The text sits on a child, so the tests look for it among the children of the
            // floating object.
            w.CreateEntity("Label", &e).AddComponent<TextMesh>().text = "+1";
            return e;
        });
        // The template keeps a pointer to this object and reads parts at each instantiation, so
        // this object has to stay in place while the template is in use.
        fruit = std::make_shared<CodeTemplate>("TimerFruit", [this](World& w, Entity* parent) -> Entity& {
            auto& e = w.CreateEntity("TimerFruit", parent);
            // Keeps the fruit where the test puts it, so that the position of a half can be
            // compared exactly.
            e.AddComponent<RigidBody>().gravityScale = 0;
            e.AddComponent<CircleCollider>().radius = 0.5f;
            auto& f = e.AddComponent<game::FruitTimer>();
            f.cut1 = parts.halfA;
            f.cut2 = parts.halfB;
            f.splashFL = parts.splash;
            f.floatingPoints = plusOne;
            return e;
        });
    }

    // Creates the labels, panels and buttons first and the controller last, so that its fields can
    // be filled from references that already exist.
    void Build(World& w) {
        auto& l = w.CreateEntity("Line");
        l.SetTag("Line");
        line = &l;
        auto& canvas = w.CreateEntity("Canvas");
        auto label = [&](const std::string& name, Entity& parent, const std::string& text = "") {
            auto& t = w.CreateEntity(name, &parent).AddComponent<Text>();
            t.SetText(text);
            // A reference rather than a plain pointer, so it turns empty when a reload destroys
            // the label.
            return Ref<Text>(&t);
        };
        auto panel = [&](const std::string& name, bool active) {
            auto& p = w.CreateEntity(name, &canvas);
            p.SetActive(active);
            return Ref<Entity>(&p);
        };
        countdown = label("Countdown", canvas, "00:30");
        score = label("Score", canvas, "0");
        // The best labels start empty, so a number read from one of them was put there by the
        // controller.
        best = label("Best", canvas);
        settings = panel("PanelMinuteurSetting", true);
        chrono = label("Chrono", *settings, "00:30");
        auto& plus = w.CreateEntity("+30", settings.Get()).AddComponent<Button>();
        auto& minus = w.CreateEntity("-30", settings.Get()).AddComponent<Button>();
        minus.interactable = false;  // as the scene starts
        up = &plus;
        down = &minus;
        // The hidden panels still own their labels, which the controller can fill while the panel
        // is inactive.
        gameOver = panel("GameOverPanel", false);
        goScore = label("Score", *gameOver);
        goBest = label("Best", *gameOver);
        pauseWindow = panel("PauseWindow", false);
        pauseBest = label("Best", *pauseWindow);
        resetPanel = panel("ResetPanel", false);
        resetBest = label("Best", *resetPanel);

        auto& holder = w.CreateEntity("MinuteurController");
        holder.AddComponent<AudioSource>();
        auto& c = holder.AddComponent<MinuteurController>();
        c.minuteurText = countdown;
        c.chronoText = chrono;
        c.scoreText = score;
        c.highscoreText = best;
        c.gameOverPanel = gameOver;
        c.gameOverPanelScoreText = goScore;
        c.gameOverPanelHighScoreText = goBest;
        c.ButtonReactionUp = up;
        c.ButtonReactionDown = down;
        c.PanelMinuteurSetting = settings;
        c.pauseMenuFenetrePanel = pauseWindow;
        c.pauseMenuFenetre = pauseBest;
        c.panelResetMenu = resetPanel;
        c.resetHighScoreValue = resetBest;
        auto clip = std::make_shared<AudioClip>();
        clip->name = "slice";
        clip->length = 0.2f;
        c.sliceSounds = {clip};
        controller = &c;
        // The click handlers are wired here, not by the controller. They hold their own reference
        // to it, since the local c ends with this function while the handlers stay with the
        // buttons.
        Ref<MinuteurController> ref = &c;
        plus.onClick.AddListener([ref] { ref->IncreaseAndDisplay(); });
        minus.onClick.AddListener([ref] { ref->DecreaseAndDisplay(); });
    }
};

struct MinuteurControllerTest : ::testing::Test {
    TestWorld tw{{}, 1234, kFrame};
    TimerScene scene;

    // The mode's scene at build index 2, as in the game's build list.
    void Load() {
        // Empty scenes fill slots 0 and 1 so that the timer scene lands at index 2, the value
        // kSceneIndex must have for the load below to find it.
        auto empty = std::make_shared<CodeScene>([](World&) {});
        tw->SetBuildList({{"MainMenu", empty},
                          {"Classique", empty},
                          {"Timer", std::make_shared<CodeScene>([this](World& w) { scene.Build(w); })}});
        tw->LoadSceneNow(MinuteurController::kSceneIndex);
        tw.Step();  // first frames
    }
    MinuteurController& C() { return *scene.controller; }
};

}  // namespace

// Fractions are cut off, not rounded: 29.9 shows 00:29. Minutes can take two digits: 605 s is 10 x
// 60 + 5, shown as 10:05.
TEST(MinuteurControllerFormat, MinutesAndSecondsWithLeadingZeros) {
    const std::pair<float, const char*> cases[] = {
        {30, "00:30"}, {60, "01:00"},    {90, "01:30"},  {29, "00:29"},
        {0, "00:00"},  {29.9f, "00:29"}, {605, "10:05"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(MinuteurController::FormatTime(seconds), text) << seconds;
}

TEST_F(MinuteurControllerTest, DurationButtonsStepBetween30And90) {
    Load();
    EXPECT_EQ(scene.chrono->GetText(), "00:30");
    // Clicking a button that is not interactable must not reach its handler, or the duration would
    // fall below 30.
    scene.down->Click();  // not usable at 30
    EXPECT_EQ(C().minuteurDebut, 30);

    struct Step {
        bool plus;
        const char* shown;
        bool upUsable, downUsable;
    };
    // The duration goes 30, 60, 90, stays at 90 on the third plus, then 60, 30, and stays at 30 on
    // the last minus. At either end the button leading further is switched off, and the opposite
    // one is usable again.
    const Step steps[] = {
        {true, "01:00", true, true},   {true, "01:30", false, true},
        {true, "01:30", false, true},  // the +30 button is no longer usable
        {false, "01:00", true, true},  {false, "00:30", true, false},
        {false, "00:30", true, false},
    };
    for (const auto& s : steps) {
        (s.plus ? scene.up : scene.down)->Click();
        EXPECT_EQ(scene.chrono->GetText(), s.shown);
        EXPECT_EQ(scene.up->Interactable(), s.upUsable);
        EXPECT_EQ(scene.down->Interactable(), s.downUsable);
    }
    EXPECT_EQ(Time::TimeScale(), 0);  // choosing moves nothing
}

TEST_F(MinuteurControllerTest, CountdownTicksFromTheStartAndEndsFrozen) {
    Load();
    EXPECT_EQ(Time::TimeScale(), 0);
    // 24 frames run, but at time scale 0 no countdown second passes.
    tw.StepSeconds(3);
    EXPECT_EQ(scene.countdown->GetText(), "00:30");  // the clock waits for the start

    // Closing the duration panel is what starts the game: it hides the panel and sets the time
    // scale to 1.
    C().PanelMinuteurDeactivated();
    EXPECT_FALSE(scene.settings->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 1);
    tw.StepSeconds(1);
    EXPECT_EQ(scene.countdown->GetText(), "00:29");

    // A pause stops the clock; closing the reset panel lets it run again.
    C().PauseMenu();
    EXPECT_TRUE(scene.pauseWindow->ActiveSelf());
    tw.StepSeconds(5);
    EXPECT_EQ(scene.countdown->GetText(), "00:29");
    // Opened from the pause, so the clock is still stopped; it is the closing that sets time
    // running again.
    C().activeResetPanel();
    C().deactiveResetPanel();
    EXPECT_FALSE(scene.resetPanel->ActiveSelf());
    // Four running seconds take 29 to 25, so the five paused ones were not counted.
    tw.StepSeconds(4);
    EXPECT_EQ(scene.countdown->GetText(), "00:25");

    // Starting again sets the time back without disturbing the one-second ticks.
    C().PanelMinuteurDeactivated();
    // The time went back to 30 and one tick has passed. A second ticking schedule would have taken
    // off two.
    tw.StepSeconds(1);
    EXPECT_EQ(scene.countdown->GetText(), "00:29");

    C().IncreaseScore(1);
    // Brings the clock from 29 exactly to 0, where the game ends: time freezes, the panel opens
    // and both of its labels are filled.
    tw.StepSeconds(29);
    EXPECT_EQ(scene.countdown->GetText(), "00:00");
    EXPECT_EQ(C().minuteurActuel, 0);
    EXPECT_EQ(Time::TimeScale(), 0);
    EXPECT_TRUE(scene.gameOver->ActiveSelf());
    EXPECT_EQ(scene.goScore->GetText(), "1");
    EXPECT_EQ(scene.goBest->GetText(), "1");
    // The countdown must not pass below zero or tick on after the end.
    tw.StepSeconds(3);
    EXPECT_EQ(scene.countdown->GetText(), "00:00");
}

TEST_F(MinuteurControllerTest, OneBestForAllDurationsStoredAtTheCutThatMakesIt) {
    // Stored before Load, because the controller reads the best while starting.
    Store::Instance().SetInt(MinuteurController::kHighscoreKey, 40);  // from an earlier 90-second game
    Load();
    EXPECT_EQ(scene.best->GetText(), "40");
    EXPECT_EQ(scene.pauseBest->GetText(), "40");
    EXPECT_EQ(scene.resetBest->GetText(), "40");
    C().PanelMinuteurDeactivated();  // a 30-second game

    // The write count is taken after loading, so that only writes caused by scoring are compared.
    const int writes = Store::Instance().WriteCount();
    for (int i = 0; i < 40; ++i) C().IncreaseScore(1);
    EXPECT_EQ(scene.score->GetText(), "40");
    EXPECT_EQ(scene.best->GetText(), "40");
    EXPECT_EQ(Store::Instance().WriteCount(), writes);  // equalling is not beating

    // The 41st point is the first to exceed 40, so the label and the store change here, in the
    // middle of the game.
    C().IncreaseScore(1);
    EXPECT_EQ(scene.best->GetText(), "41");
    EXPECT_FALSE(Store::Instance().Dirty());  // flushed at once

    tw.Restart();  // leaving before the time is up keeps it
    EXPECT_EQ(Store::Instance().GetInt(MinuteurController::kHighscoreKey), 41);
}

TEST_F(MinuteurControllerTest, FruitIsCutOnceButShowsPointsAndJuiceOnEveryTouch) {
    Load();
    C().PanelMinuteurDeactivated();
    // Placed at x 1, off the centre, so that the mirrored position of the second half, x -1, can
    // be told from the fruit's own.
    auto& fruit = tw->Instantiate(*scene.fruit, Vec3(1, 2, 0));
    Ref<Entity> fruitRef = &fruit;
    auto* script = fruit.GetComponent<game::FruitTimer>();
    tw.Step();
    // The log may already hold sounds, so the test compares against this count; three touches must
    // add only one.
    const size_t sounds = AudioListener::OneShotLog().size();

    // Three line colliders touch the fruit in one step.
    for (int i = 0; i < 3; ++i) {
        auto& c = scene.line->AddComponent<BoxCollider>();
        c.size = {0.1f, 0.1f};
        // Calls the handler directly instead of waiting for physics, so the three touches arrive
        // one after another with no frame between them.
        script->OnCollisionEnter(c);
    }
    // Count, score, sound and halves react to the first touch alone; floating texts and splashes
    // react to all three.
    EXPECT_EQ(script->collisionCount, 1);
    EXPECT_EQ(C().score, 1);
    EXPECT_EQ(scene.score->GetText(), "1");
    EXPECT_EQ(AudioListener::OneShotLog().size(), sounds + 1);
    EXPECT_EQ(PlayScene::Named(tw.world(), "HalfA").size(), 1u);
    ASSERT_EQ(PlayScene::Named(tw.world(), "HalfB").size(), 1u);
    EXPECT_EQ(PlayScene::Named(tw.world(), "HalfB")[0]->GetTransform().Position(), Vec3(-1, 2, 0));
    auto texts = PlayScene::Named(tw.world(), "PlusOne");
    ASSERT_EQ(texts.size(), 4u);  // two for the cut, one more for each further touch
    for (auto* t : texts) EXPECT_EQ(t->GetComponentInChildren<TextMesh>(true)->text, "+1");
    // Made up like the texts: two for the cut and one for each of the two later touches.
    EXPECT_EQ(PlayScene::Named(tw.world(), "Splash").size(), 4u);

    tw.Step();
    EXPECT_FALSE(fruitRef);
    tw.StepSeconds(1);  // the cut's own splash goes after half a second; the others fade on their own
    // Four less the cut's own splash; the other three are still fading.
    EXPECT_EQ(PlayScene::Named(tw.world(), "Splash").size(), 3u);
    tw.StepSeconds(5);
    EXPECT_TRUE(PlayScene::Named(tw.world(), "HalfA").empty());
    EXPECT_EQ(tw.ErrorCount(), 0);
}

TEST_F(MinuteurControllerTest, ReplayReloadsTheModeFrozenAtThirtySeconds) {
    Load();
    // Raises the duration to 60 so that the 30 found after the replay proves a reset.
    C().IncreaseAndDisplay();
    C().PanelMinuteurDeactivated();
    C().IncreaseScore(3);
    // Kept apart because Build points scene.controller at the new controller; this one shows that
    // the old one was destroyed.
    Ref<MinuteurController> old = scene.controller;

    C().ReprendreLeJeu();
    EXPECT_EQ(scene.score->GetText(), "0");
    EXPECT_EQ(Time::TimeScale(), 1);
    // The load is only requested at this point. The old scene lives until the next step, which is
    // why its score label can still be read above.
    EXPECT_TRUE(tw->HasPendingLoad());
    tw.Step();
    EXPECT_FALSE(old);
    EXPECT_EQ(tw->ActiveSceneIndex(), MinuteurController::kSceneIndex);
    tw.Step();  // the new controller's first frame
    // The replay set time running, and the new controller's start freezes it again until a
    // duration is confirmed.
    EXPECT_EQ(Time::TimeScale(), 0);
    EXPECT_EQ(C().minuteurDebut, 30);
    EXPECT_EQ(scene.chrono->GetText(), "00:30");
    // The three points beat the earlier best and were stored, so the new controller reads them
    // back.
    EXPECT_EQ(scene.best->GetText(), "3");
}
