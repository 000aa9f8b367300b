/*
 * Checks the mission mode's rules: lives, the end of the game, the money paid for a score, combo
 * bonuses and the saved best. The fixture loads the shared mission scene and runs one frame; the
 * tests then drive the controller directly or through fruits, and read the labels, the icons, the
 * store and the log. Lives count only after NewGame, so a test about losing calls it first. The
 * loaded scene's name matters, because the best score is kept under it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Store.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/play/ComboCounter.h"
#include "game/play/FruitScriptNiveau1.h"
#include "game/play/MissionScene.h"
#include "game/play/MissionScriptController.h"
#include "game/save/CurrencyManager.h"
#include "game/save/MoneyManager.h"
#include "support/TestWorld.h"

using namespace engine;
using game::MissionScriptController;
using play_test::MissionScene;
using testing_support::TestWorld;

namespace {

struct MissionScriptControllerTest : ::testing::Test {
    TestWorld tw{{}, 1234, 0.125f};
    MissionScene scene;

    void Load() {
        tw.LoadCodeScene("Niveau1", [this](World& w) { scene.Build(w); });
        tw.Step();
    }
    MissionScriptController& M() { return *scene.mission; }
    // A mission fruit that falls into the miss zone.
    void Miss() {
        auto& fruit = tw->Instantiate(*scene.fruit, Vec3(20, 0, 0));
        tw.Step();
        auto* script = fruit.GetComponent<game::FruitScriptNiveau1>();
        auto& zone = *scene.loose->GetComponent<Collider>();
        script->OnTriggerEnter(zone);
        script->OnTriggerEnter(zone);  // a second report of the same fall counts nothing
    }
    // One flag per life icon, from left to right in the order in which they were created.
    std::vector<bool> HeartsShown() const {
        std::vector<bool> out;
        for (const auto& h : scene.hearts) out.push_back(h->Enabled());
        return out;
    }
    // Counts the log lines that begin with "money left"; rfind from position 0 matches only at the
    // start of the text.
    int MoneyWrites() const {
        return static_cast<int>(std::count_if(tw.Logs().begin(), tw.Logs().end(), [](const LogLine& l) {
            return l.text.rfind("money left", 0) == 0;
        }));
    }
};

}  // namespace

TEST_F(MissionScriptControllerTest, LivesOnlyAfterNewGame) {
    Load();
    EXPECT_EQ(MissionScriptController::instance.Get(), scene.mission.Get());
    // No game has begun, so lives stay at 0 instead of going negative, and no game over follows.
    for (int i = 0; i < 3; ++i) Miss();
    EXPECT_EQ(M().LifePoint(), 0);
    EXPECT_EQ(HeartsShown(), (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(scene.gameOver->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 1);

    M().NewGame();
    Miss();
    EXPECT_EQ(HeartsShown(), (std::vector<bool>{true, true, false}));
    M().NewGame();  // lives back to 3, the icon stays off
    EXPECT_EQ(M().LifePoint(), 3);
    // Lives go from 3 to 2 to 1. The first miss switches off the third icon, which is already off,
    // so only the second icon changes visibly.
    Miss();
    Miss();
    EXPECT_EQ(HeartsShown(), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(scene.gameOver->ActiveSelf());
    Miss();
    EXPECT_EQ(HeartsShown(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(scene.gameOver->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 0);
    M().LoseLP();  // nothing after the end
    EXPECT_EQ(M().LifePoint(), 0);
    EXPECT_EQ(tw.ErrorCount(), 0);
}

TEST_F(MissionScriptControllerTest, GameOverCreditsHalfTheScoreOnce) {
    struct Case {
        int score;
        const char* credited;
        int gain;
    };
    // Half of an odd score is rounded down: 51 pays 25, and 1 pays nothing.
    for (const Case& c : {Case{51, "25", 25}, Case{1, "0", 0}}) {
        SCOPED_TRACE(c.score);
        Load();
        EXPECT_EQ(scene.goMoney->GetText(), "0");  // the first frame credits the score of 0
        // Both starting values are read after Load, because the controller's first frame already
        // writes the money once.
        const int before = game::CurrencyManager::Money().Value();
        const int writes = MoneyWrites();
        M().IncreaseScore(c.score);
        // Starting the game after scoring gives the three lives and leaves the score in place, as
        // the game over label shows.
        M().NewGame();
        for (int i = 0; i < 3; ++i) M().LoseLP();
        EXPECT_EQ(scene.goScore->GetText(), std::to_string(c.score));
        EXPECT_EQ(scene.goMoney->GetText(), c.credited);
        EXPECT_EQ(scene.bonus->GetText(), "0");
        EXPECT_EQ(game::CurrencyManager::Money().Value(), before + c.gain);
        EXPECT_EQ(Store::Instance().GetInt("Money"), before + c.gain);
        // One write per game over, even though three lives were lost.
        EXPECT_EQ(MoneyWrites(), writes + 1);  // written also when unchanged
    }
}

TEST_F(MissionScriptControllerTest, FrozenGameOverLeavesAWaitingComboUnpaid) {
    Load();
    M().NewGame();
    auto& c = scene.line->AddComponent<BoxCollider>();
    // Far away from the fruits, so physics reports no contact and only the direct calls below cut
    // them.
    c.offset = {100, 100};
    std::vector<Entity*> fruits;
    // Spaced 3 apart with a radius of 0.5, so the fruits do not touch each other.
    for (int i = 0; i < 4; ++i) fruits.push_back(&tw->Instantiate(*scene.fruit, Vec3(3.0f * i, 5, 0)));
    tw.Step();
    fruits[0]->GetComponent<game::FruitScriptNiveau1>()->OnCollisionEnter(c);
    fruits[1]->GetComponent<game::FruitScriptNiveau1>()->OnCollisionEnter(c);
    tw.StepSeconds(1);  // paid: +6, bonus 4
    fruits[2]->GetComponent<game::FruitScriptNiveau1>()->OnCollisionEnter(c);
    fruits[3]->GetComponent<game::FruitScriptNiveau1>()->OnCollisionEnter(c);
    for (int i = 0; i < 3; ++i) M().LoseLP();  // before this combo's quiet period is over
    // Time is frozen by the game over, so the second pair's quiet period does not run out during
    // these steps.
    tw.StepSeconds(2);
    // Four cuts at one point each, plus 6 for the first combo, make 10; half of that is the 5
    // credited. A paid second combo would raise both numbers.
    EXPECT_EQ(M().CurrentScore(), 4 + 6);
    EXPECT_EQ(scene.bonus->GetText(), "4");
    EXPECT_EQ(scene.goMoney->GetText(), "5");
}

TEST_F(MissionScriptControllerTest, NewBestShownAtOnceAndReadBackOnTheNextLoad) {
    // The key is the scene's own name, and the value has to be there before the controller reads
    // it at the start.
    Store::Instance().SetInt("Niveau1", 4);
    Load();
    EXPECT_EQ(scene.best->GetText(), "4");
    M().IncreaseScore(4);
    EXPECT_EQ(Store::Instance().GetInt("Niveau1"), 4);
    // The fifth point is the first to exceed the stored 4, and the label follows without waiting
    // for the end of the game.
    M().IncreaseScore(1);
    EXPECT_EQ(scene.best->GetText(), "5");
    tw.Step();  // the combo counter's flush

    tw.Restart();
    scene = MissionScene();
    Load();
    EXPECT_EQ(scene.best->GetText(), "5");
    // The score label stays empty after loading; a load does not write a 0 into it.
    EXPECT_EQ(scene.score->GetText(), "");
}

TEST_F(MissionScriptControllerTest, RestartReloadsWithAFreshCounterAndTimeRunning) {
    Load();
    M().NewGame();
    M().IncreaseScore(3);
    // A value other than 0, so that the 0 read after the restart shows a new counter rather than
    // an untouched one.
    scene.combo->bonusPoint = 4;
    for (int i = 0; i < 3; ++i) M().LoseLP();
    Ref<MissionScriptController> old = scene.mission;
    M().RestartGame();
    EXPECT_EQ(scene.score->GetText(), "0");
    EXPECT_FALSE(scene.gameOver->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 1);
    // The steps carry out the requested load, which destroys the old controller and leaves the
    // static instance pointing at the new one.
    tw.Step(2);
    EXPECT_FALSE(old);
    ASSERT_TRUE(MissionScriptController::instance);
    ASSERT_TRUE(game::ComboCounter::Instance);
    EXPECT_EQ(game::ComboCounter::Instance->bonusPoint, 0);
    // Lives are 0 again because a reload does not start a game by itself; NewGame has to be called
    // once more.
    EXPECT_EQ(MissionScriptController::instance->LifePoint(), 0);
    EXPECT_EQ(MissionScriptController::instance->CurrentScore(), 0);
}

// Loads the same scene under a name for which the controller keeps no score: the points are
// dropped, and an error is logged instead of the loss passing silently.
TEST_F(MissionScriptControllerTest, UnlistedSceneKeepsNoScoreAndSaysSo) {
    tw.LoadCodeScene("Mission", [this](World& w) { scene.Build(w); });
    tw.Step();
    M().IncreaseScore(2);
    EXPECT_EQ(M().CurrentScore(), 0);
    EXPECT_TRUE(tw.LoggedContaining("keeps no score", LogLevel::Error));
}
