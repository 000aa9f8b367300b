/*
 * Checks how saved balances reach the screen: bars that fill over time, labels written once, and a
 * coin text that redraws when the currency balance raises its event. A typical test writes the
 * save record first, builds the panel and then steps frames, because the displays pick up the
 * record in their first frame and a later change to the record alone goes unseen. Destruction is
 * checked too: tweens must stop, and event subscriptions must go with their owner.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Tween.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/save/CurrencyManager.h"
#include "game/save/MoneyText.h"
#include "game/save/PointsManager.h"
#include "game/save/SaveData.h"
#include "game/save/XpManager.h"
#include "support/TestWorld.h"

using namespace game;
using engine::Image;
using engine::Text;
using testing_support::TestWorld;

namespace {

struct Displays {
    engine::Ref<Image> xpBar, pointsBar;
    engine::Ref<Text> xpText, starText, pointText, coinText, moneyXpText;
    engine::Ref<XpManager> xp;
    engine::Ref<PointsManager> points;
    engine::Ref<MoneyText> money;
};

engine::Ref<Text> Label(engine::World& w, const char* name) {
    return &w.CreateEntity(name).AddComponent<Text>();
}

// The menu panel with every display linked.
Displays BuildPanel(TestWorld& tw, int32_t maxXp, int32_t maxPoints) {
    // The links are set while the scene is being built, so they are in place before the first
    // frame. The caller has to step the world itself; until then the bars and labels are
    // untouched.
    Displays d;
    tw.LoadCodeScene("Menu", [&](engine::World& w) {
        d.xpBar = &w.CreateEntity("XpBar").AddComponent<Image>();
        d.pointsBar = &w.CreateEntity("PointsBar").AddComponent<Image>();
        d.xpText = Label(w, "XpText");
        d.starText = Label(w, "StarText");
        d.pointText = Label(w, "PointText");
        d.coinText = Label(w, "CoinText");
        d.moneyXpText = Label(w, "MoneyXpText");
        auto& xp = w.CreateEntity("Xp").AddComponent<XpManager>();
        xp.xpBarFill = d.xpBar;
        xp.maxXp = maxXp;
        xp.xpText = d.xpText;
        xp.starText = d.starText;
        xp.pointText = d.pointText;
        d.xp = &xp;
        auto& points = w.CreateEntity("Points").AddComponent<PointsManager>();
        points.pointsBarFill = d.pointsBar;
        points.maxPoints = maxPoints;
        d.points = &points;
        auto& money = w.CreateEntity("Money").AddComponent<MoneyText>();
        money.coinText = d.coinText;
        money.xpText = d.moneyXpText;
        d.money = &money;
    });
    return d;
}

struct DisplaysTest : ::testing::Test {
    TestWorld tw;
};

}  // namespace

TEST_F(DisplaysTest, BarsFillToTheClampedFractionOverThreeSeconds) {
    struct Case {
        int32_t saved, max;
        float end;
    };
    // 2000/1000 is 2 and clamps to a full bar, 250/1000 stops at 0.25, and -40/1000 would be
    // negative and clamps to 0. Both bars get the same pair.
    const Case cases[] = {{2000, 1000, 1.0f}, {250, 1000, 0.25f}, {0, 1000, 0.0f}, {-40, 1000, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.saved) + "/" + std::to_string(c.max));
        SaveData::SetSavedXp(c.saved);
        SaveData::SetSavedPoints(c.saved);
        Displays d = BuildPanel(tw, c.max, c.max);
        EXPECT_EQ(d.xpBar->FillAmount(), 1.0f) << "untouched before the first frame";
        // The first frame starts the fill tweens. Another 1.5 seconds leaves them part way, so the
        // 0.25 case must lie strictly between 0 and 0.25; the later 1.6 seconds bring the total
        // past the three-second duration.
        tw.Step();
        tw.StepSeconds(1.5);
        for (auto* bar : {d.xpBar.Get(), d.pointsBar.Get()}) {
            if (c.end == 0) {
                EXPECT_EQ(bar->FillAmount(), 0.0f);
            } else {
                EXPECT_GT(bar->FillAmount(), 0.0f);
                EXPECT_LT(bar->FillAmount(), c.end);
            }
        }
        tw.StepSeconds(1.6);
        EXPECT_FLOAT_EQ(d.xpBar->FillAmount(), c.end);
        EXPECT_FLOAT_EQ(d.pointsBar->FillAmount(), c.end);
    }
}

TEST_F(DisplaysTest, XpLabelsShowTheSavedValuesOnce) {
    SaveData::SetSavedXp(120);
    SaveData::SetSavedPoints(45);
    SaveData::SaveStar(1, 1, "star_xp");
    SaveData::SaveStar(1, 2, "star_combo");
    Displays d = BuildPanel(tw, 1000, 1000);
    tw.Step();
    EXPECT_EQ(d.xpText->GetText(), "120");
    EXPECT_EQ(d.starText->GetText(), "2");
    EXPECT_EQ(d.pointText->GetText(), "45");
    SaveData::SetSavedXp(130);
    tw.Step();
    EXPECT_EQ(d.xpText->GetText(), "120");
}

TEST_F(DisplaysTest, DestroyingABarStopsEveryTweenWhereItIs) {
    SaveData::SetSavedXp(1000);
    SaveData::SetSavedPoints(1000);
    Displays d = BuildPanel(tw, 1000, 1000);
    bool completed = false;
    float other = 0;
    // An independent tween from 0 to 10 with no link to the panel. It shows that the stop reaches
    // every running tween, not only those of the destroyed display.
    engine::Tweens::To<float>([&] { return other; }, [&](float v) { other = v; }, 10.0f, 3.0f)
        ->OnComplete([&] { completed = true; });
    tw.Step();
    tw.StepSeconds(1);

    // The destroy lands at the end of this frame, after the tweens moved once more.
    tw->Destroy(&d.xp->GetEntity());
    tw.Step();
    // Both values are sampled after the frame in which the destroy lands. Sampling earlier would
    // miss that last tween movement and make the exact comparisons below fail.
    const float points = d.pointsBar->FillAmount();
    const float free = other;
    ASSERT_GT(points, 0.0f);
    ASSERT_LT(points, 1.0f);
    tw.StepSeconds(3);
    EXPECT_EQ(d.pointsBar->FillAmount(), points);
    EXPECT_EQ(other, free);
    EXPECT_FALSE(completed);
    EXPECT_EQ(engine::TweenManager::Instance().ActiveCount(), 0u);
}

TEST_F(DisplaysTest, MoneyTextFollowsOnlyTheSecondBalance) {
    SaveData::SetSavedCoin(120);
    SaveData::SetSavedXp(7);
    Displays d = BuildPanel(tw, 1000, 1000);
    tw.Step();
    EXPECT_EQ(d.coinText->GetText(), " 120");
    EXPECT_EQ(d.moneyXpText->GetText(), " 7");

    // Writing the coin in the record raises no event, so the text keeps 120. The SetValue below
    // raises one, and the text then re-reads the saved coin and shows 300 at once, without a frame
    // and without the added 500 appearing.
    SaveData::SetSavedCoin(300);
    tw.Step();
    EXPECT_EQ(d.coinText->GetText(), " 120");
    CurrencyManager::Money().SetValue(CurrencyManager::Money().Value() + 500);
    EXPECT_EQ(d.coinText->GetText(), " 300");

    tw->Destroy(&d.money->GetEntity());
    tw.Step();
    EXPECT_FALSE(CurrencyManager::Money().OnMoneyChanged.HasSubscribers());
    CurrencyManager::Money().SetValue(1);
    EXPECT_EQ(tw.ErrorCount(), 0);
}

TEST_F(DisplaysTest, MoneyTextDestroyedBeforeItsFirstFrameLeavesOthersSubscribed) {
    int raised = 0;
    CurrencyManager::Money().OnMoneyChanged.Subscribe([&] { ++raised; });
    engine::Ref<MoneyText> text;
    tw.LoadCodeScene("Shop", [&](engine::World& w) {
        auto& e = w.CreateEntity("Money");
        // Inactive before the component is added, so the text is destroyed without having had a
        // first frame.
        e.SetActive(false);
        text = &e.AddComponent<MoneyText>();
    });
    tw->Destroy(&text->GetEntity());
    tw.Step();
    EXPECT_FALSE(text);
    CurrencyManager::Money().SetValue(3);
    // The test's own handler must still be called: a text that never started must not disturb
    // subscriptions it does not own.
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(tw.ErrorCount(), 0);
}

TEST_F(DisplaysTest, MissingLinksAreReportedByName) {
    tw.LoadCodeScene("Menu", [&](engine::World& w) {
        w.CreateEntity("Xp").AddComponent<XpManager>();
        w.CreateEntity("Points").AddComponent<PointsManager>();
        w.CreateEntity("Money").AddComponent<MoneyText>();
    });
    // The components were added with no links set; the reports have to be there by the end of the
    // first frame.
    tw.Step();
    for (const char* field : {"xpBarFill", "xpText", "starText", "pointText", "pointsBarFill", "coinText"})
        EXPECT_TRUE(tw.LoggedContaining(field, engine::LogLevel::Error)) << field;
}

TEST_F(DisplaysTest, DisplaysAreAvailableToSceneFiles) {
    struct Case {
        const char* type;
        std::vector<std::string> fields;
    };
    const Case cases[] = {{"XpManager", {"xpBarFill", "maxXp", "xpText", "starText", "pointText"}},
                          {"PointsManager", {"pointsBarFill", "maxPoints"}},
                          {"MoneyText", {"coinText", "xpText"}}};
    for (const auto& c : cases) {
        const auto* info = engine::Registry::Find(c.type);
        ASSERT_NE(info, nullptr) << c.type;
        // Names are compared as an ordered list, so reordering the registered fields fails the
        // test as well as renaming one.
        std::vector<std::string> names;
        for (const auto& f : info->fields) names.push_back(f.name);
        EXPECT_EQ(names, c.fields) << c.type;
    }
    EXPECT_EQ(XpManager().maxXp, 1000000);
    EXPECT_EQ(PointsManager().maxPoints, 5000000);
}
