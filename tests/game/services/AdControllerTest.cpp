/*
 * Drives the advertising controller and its reward buttons through a simulated ads module that
 * records the calls made to it. AdScene builds the objects, Preload steps until advertisements are
 * loaded, a button or the controller then asks for a show, and Finish ends that show and lets the
 * report arrive. Results are checked in the save record, the captions, the log and the recorded
 * calls. The order matters: a show asked for before loading has finished is refused.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Store.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/services/Ads.h"
#include "engine/ui/Text.h"
#include "game/save/SaveData.h"
#include "game/services/AdController.h"
#include "game/services/WatchAdReward.h"
#include "support/SceneFields.h"
#include "support/TestWorld.h"

using namespace game;
using engine::AdsModule;
using engine::AdsShowCompletionState;
using engine::Entity;
using engine::Ref;
using testing_support::SetFields;
using testing_support::TestWorld;

namespace {

constexpr const char* kRewarded = "Rewarded_Android";
constexpr const char* kInterstitial = "Interstitial_Android";

// The kept controller with its watch-ad offer and the three reward buttons of the game.
struct AdScene {
    TestWorld& tw;
    Ref<Entity> offer;
    Ref<WatchAdReward> coin, xp, points;
    Ref<engine::Text> coinCaption, pointsCaption;

    explicit AdScene(TestWorld& t) : tw(t) {}

    // Can be called again under another scene name. The references are then overwritten with those
    // of the new scene's objects, which is how a test can watch the duplicate controller's offer
    // disappear.
    void Load(const std::string& name = "Boot") {
        tw.LoadCodeScene(name, [this](engine::World& w) {
            Entity& e = w.CreateEntity("AdController");
            SetFields(e.AddComponent<AdController>(), R"({"_androidGameId": "TEST-0000"})");
            // The offer is a child of the controller, so it lives and goes with it.
            Entity& o = w.CreateEntity("WatchAdOffer", &e);
            offer = o;
            // caption may be null for a button whose text no test reads. views is the number of
            // completed advertisements needed before amount is paid.
            auto button = [&](const char* n, int type, int amount, int views, Ref<engine::Text>* caption) {
                Entity& b = w.CreateEntity(n, &o);
                auto& text = w.CreateEntity("Caption", &b).AddComponent<engine::Text>();
                if (caption) *caption = text;
                auto& reward = b.AddComponent<WatchAdReward>();
                // The text link is written as a scene reference, entity path first and component
                // type after the colon, and so has to match the hierarchy created just above.
                SetFields(reward, "{\"rewardType\": " + std::to_string(type) + ", \"rewardAmount\": " +
                                      std::to_string(amount) + ", \"watchAdAmount\": " + std::to_string(views) +
                                      ", \"watchAdText\": \"#AdController/WatchAdOffer/" + n + "/Caption:Text\"}");
                return Ref<WatchAdReward>(reward);
            };
            // Type 0 pays coins, 1 xp and 2 points. Only the points button needs two views.
            coin = button("Coin", 0, 50, 1, &coinCaption);
            xp = button("Xp", 1, 20, 1, nullptr);
            points = button("Points", 2, 200, 2, &pointsCaption);
        });
    }

    AdsModule& Ads() { return *AdsModule::Find(); }
    AdController& Controller() { return *AdController::Instance; }
    // Until the rewarded and the interstitial advertisements are loaded.
    void Preload() {
        for (int i = 0; i < 60 && !(Controller().rewardIsReady && Controller().IsInterstitialReady()); ++i) tw.Step();
        // An ASSERT leaves only this helper, not the calling test. Interstitial readiness is not
        // asserted here; tests that depend on it check it themselves.
        ASSERT_TRUE(Controller().rewardIsReady);
    }
    // The advertisement on screen ends as the player ends it; its report comes a frame later.
    void Finish(AdsShowCompletionState state) {
        for (int i = 0; i < 10 && Ads().Showing().empty(); ++i) tw.Step();
        tw.Step();  // the start is delivered, the overlay is up
        Ads().Close(state);
        tw.Step(2);
    }
};

struct AdControllerTest : ::testing::Test {
    TestWorld tw;
    AdScene scene{tw};
    // No frame is stepped here, so each test starts before initialisation has finished and needs
    // Preload for a loaded advertisement.
    void SetUp() override { scene.Load(); }
};

}  // namespace

TEST_F(AdControllerTest, InitialisesOnceAndPreloadsBothKinds) {
    EXPECT_FALSE(scene.Controller().rewardIsReady);
    scene.Preload();
    EXPECT_TRUE(scene.Controller().IsInterstitialReady());
    EXPECT_TRUE(tw.Logged("Ads initialization complete."));
    EXPECT_EQ(scene.Ads().CountCalls("initialize"), 1);
    EXPECT_EQ(scene.Ads().CountCalls("load", kRewarded), 1);
    EXPECT_EQ(scene.Ads().CountCalls("load", kInterstitial), 1);
    EXPECT_EQ(scene.Ads().BannerAt(), engine::BannerPosition::BottomCenter);

    // A scene holding the controller again: the copy goes, nothing is initialised again.
    AdController* first = AdController::Instance.Get();
    scene.Load("Other");
    tw.Step(30);
    EXPECT_EQ(AdController::Instance.Get(), first);
    EXPECT_EQ(scene.Ads().CountCalls("initialize"), 1);
    EXPECT_FALSE(scene.offer);  // the copy's offer went with it
    EXPECT_TRUE(first->rewardIsReady);
}

TEST_F(AdControllerTest, ARewardIsPaidAfterItsNumberOfCompletedViews) {
    scene.Preload();
    EXPECT_EQ(scene.pointsCaption->GetText(), "watch <color=red>2x</color>");
    EXPECT_EQ(scene.coinCaption->GetText(), "Watch Ad");

    scene.offer->SetActive(true);
    scene.points->WatchAd();
    EXPECT_FALSE(scene.offer->ActiveSelf());
    scene.Finish(AdsShowCompletionState::Completed);
    EXPECT_TRUE(tw.Logged("Rewarded ad completed."));
    EXPECT_EQ(SaveData::SavedWatchAdPoint(), 1);
    EXPECT_EQ(SaveData::SavedPoints(), 0);
    EXPECT_FALSE(scene.Controller().rewardIsReady);  // until the next one is loaded
    // The caption is the one of the last enable until the button is shown again.
    EXPECT_EQ(scene.pointsCaption->GetText(), "watch <color=red>2x</color>");
    scene.offer->SetActive(true);
    EXPECT_EQ(scene.pointsCaption->GetText(), "Watch Ad");

    scene.Preload();
    scene.points->WatchAd();
    scene.Finish(AdsShowCompletionState::Completed);
    // The second view pays 200 and puts the counter back to 0, so the next reward needs two views
    // again.
    EXPECT_EQ(SaveData::SavedWatchAdPoint(), 0);
    EXPECT_EQ(SaveData::SavedPoints(), 200);

    scene.Preload();
    scene.coin->WatchAd();
    scene.Finish(AdsShowCompletionState::Completed);
    EXPECT_EQ(SaveData::SavedCoin(), 50);
    EXPECT_EQ(SaveData::SavedWatchAdCoin(), 0);
    // Every completion reloads the rewarded advertisement (and so does every start).
    EXPECT_EQ(scene.Ads().CountCalls("load", kRewarded), 1 + 3 * 2);

    // The counters are in the player record.
    engine::Store::Instance().Save();
    tw.Restart();
    EXPECT_EQ(SaveData::SavedPoints(), 200);
    EXPECT_EQ(SaveData::SavedCoin(), 50);
}

TEST(WatchAdRewardCaption, ShowsTheViewsStillNeeded) {
    // The caption depends on views minus counter: 3 - 0 gives "3x", while a remainder of 1 or 0,
    // as for 3 - 2 and 0 - 0, gives the plain text.
    struct Case {
        int views, counter;
        const char* caption;
    } cases[] = {{1, 0, "Watch Ad"}, {2, 0, "watch <color=red>2x</color>"}, {2, 1, "Watch Ad"},
                 {3, 0, "watch <color=red>3x</color>"}, {3, 2, "Watch Ad"}, {0, 0, "Watch Ad"}};
    for (const Case& c : cases) {
        TestWorld tw;
        // The counter is saved before the scene loads because the caption is written when the
        // button is enabled; no frame is stepped before the check.
        SaveData::SetSavedWatchAdXp(c.counter);
        Ref<engine::Text> caption;
        tw.LoadCodeScene("Menu", [&](engine::World& w) {
            Entity& b = w.CreateEntity("Xp");
            caption = w.CreateEntity("Caption", &b).AddComponent<engine::Text>();
            SetFields(b.AddComponent<WatchAdReward>(), "{\"rewardType\": 1, \"watchAdAmount\": " +
                                                            std::to_string(c.views) +
                                                            ", \"watchAdText\": \"#Xp/Caption:Text\"}");
        });
        EXPECT_EQ(caption->GetText(), c.caption) << c.views << " views, " << c.counter << " counted";
    }
}

// At the largest balance the reward wraps around in 32 bits, as the stored integers do.
TEST_F(AdControllerTest, ARewardAtTheLargestBalanceWrapsAround) {
    SaveData::SetSavedCoin(INT32_MAX);
    scene.Preload();
    scene.coin->WatchAd();
    scene.Finish(AdsShowCompletionState::Completed);
    // INT32_MAX + 1 is INT32_MIN after wrapping, and the other 49 of the 50 coins are added from
    // there.
    EXPECT_EQ(SaveData::SavedCoin(), INT32_MIN + 49);
}

TEST_F(AdControllerTest, SkippedFailedAndNotReadyViewsChangeNothing) {
    // Not ready: the offer is hidden anyway and nothing is shown.
    scene.offer->SetActive(true);
    scene.coin->WatchAd();
    EXPECT_TRUE(tw.Logged("Ad is not ready"));
    EXPECT_FALSE(scene.offer->ActiveSelf());
    EXPECT_EQ(scene.Ads().CountCalls("show"), 0);

    // Skipped: no action, no log, no load at the completion (the start's load still stands).
    scene.Preload();
    scene.coin->WatchAd();
    scene.Finish(AdsShowCompletionState::Skipped);
    // One load from the start and one when the show began. A completed view would have added a
    // third.
    EXPECT_EQ(scene.Ads().CountCalls("load", kRewarded), 2);
    EXPECT_FALSE(tw.Logged("Rewarded ad completed."));

    // A failed show leaves the action unrun and requests a new advertisement.
    scene.Preload();
    scene.Ads().SetMode(engine::AdsMode::FailShow);
    scene.xp->WatchAd();
    tw.Step(2);
    EXPECT_EQ(scene.Ads().CountCalls("load", kRewarded), 3);

    EXPECT_EQ(SaveData::SavedWatchAdCoin(), 0);
    EXPECT_EQ(SaveData::SavedWatchAdXp(), 0);
    EXPECT_EQ(SaveData::SavedCoin(), 0);
    EXPECT_EQ(SaveData::SavedXp(), 0);
}

TEST_F(AdControllerTest, OnlyTheLastActionRunsAndItOutlivesItsButton) {
    scene.Preload();
    int first = 0, second = 0;
    scene.Controller().ShowRewardedAd([&] { ++first; });
    // Asking again before the first view ends replaces the stored action, so the completion runs
    // only the second.
    scene.Controller().ShowRewardedAd([&] { ++second; });
    scene.Finish(AdsShowCompletionState::Completed);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // A view that ends after the button's scene is gone still pays.
    scene.Preload();
    Ref<WatchAdReward> button;
    tw.LoadCodeScene("Shop", [&](engine::World& w) {
        button = w.CreateEntity("Coin").AddComponent<WatchAdReward>();
        // Only the amount is given: the default type pays coins, and the default view count is met
        // by a single view.
        SetFields(*button, R"({"rewardAmount": 50})");
    });
    button->WatchAd();
    tw.LoadCodeScene("Elsewhere", [](engine::World&) {});
    EXPECT_FALSE(button);
    // The action does not depend on the button, which was destroyed with its scene; it stays
    // pending until the report comes.
    scene.Finish(AdsShowCompletionState::Completed);
    EXPECT_EQ(SaveData::SavedCoin(), 50);
    EXPECT_EQ(second, 1);
}

TEST_F(AdControllerTest, InterstitialPath) {
    int runs = 0;
    // The action's argument tells whether an interstitial was shown. This starts as true so that
    // the false of the refused show is noticeable.
    bool last = true;
    auto action = [&](bool shown) { ++runs, last = shown; };
    scene.Controller().ShowInterstitialAd(action);
    EXPECT_TRUE(tw.Logged("Interstitial Failed"));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(last);

    scene.Preload();
    ASSERT_TRUE(scene.Controller().IsInterstitialReady());
    scene.Controller().ShowInterstitialAd(action);
    EXPECT_TRUE(tw.Logged("Interstitial Showing"));
    // Unlike a rewarded view, a skipped interstitial still runs its action, with true.
    scene.Finish(AdsShowCompletionState::Skipped);
    EXPECT_TRUE(tw.Logged("Interstitial Finished"));
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(last);
    EXPECT_FALSE(scene.Controller().IsInterstitialReady());
    // Loaded at start, at the start of the show and at its end.
    EXPECT_EQ(scene.Ads().CountCalls("load", kInterstitial), 3);
}

TEST_F(AdControllerTest, TheBannerIsShownTwiceASecondApart) {
    scene.Preload();
    scene.Controller().ShowBannerAd();
    const double at = engine::Time::RealTime();
    EXPECT_TRUE(scene.Ads().BannerVisible());
    tw.StepSeconds(0.5);
    // The hide falls between the two shows: at 0.5 seconds the banner goes, and by 1.1 seconds the
    // second show has run.
    scene.Controller().HideBannerAd();
    EXPECT_FALSE(scene.Ads().BannerVisible());
    tw.StepSeconds(0.6);
    EXPECT_TRUE(scene.Ads().BannerVisible());  // the delayed second show brings it back
    std::vector<double> shows;
    for (const auto& c : scene.Ads().Calls())
        if (c.what == "banner-show") {
            EXPECT_EQ(c.placementId, "Banner_Android");
            shows.push_back(c.realTime);
        }
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_NEAR(shows[0], at, 1e-6);
    // The delay can only end on a frame, so the gap may differ from one second by up to a frame;
    // half a frame more is allowed.
    EXPECT_NEAR(shows[1] - shows[0], 1.0, 1.5 * tw.FrameTime());
}

TEST(AdControllerFailures, AFailingLoadIsAskedAgainOnceAFrame) {
    engine::Options options;
    options.ads = "fail-load";
    TestWorld tw(options);
    AdScene scene(tw);
    scene.Load();
    tw.Step(30);
    EXPECT_FALSE(scene.Controller().rewardIsReady);
    // A set of frame numbers stays smaller than the load count as soon as two loads fall in one
    // frame.
    std::set<uint64_t> frames;
    int loads = 0;
    for (const auto& c : scene.Ads().Calls())
        if (c.what == "load" && c.placementId == kRewarded) ++loads, frames.insert(c.frame);
    EXPECT_EQ(static_cast<size_t>(loads), frames.size());  // never twice in one frame
    // 30 frames with at least 28 loads leaves room for two frames without a request.
    EXPECT_GE(loads, 28);
    EXPECT_EQ(tw.ErrorCount(), 0);  // failed loads are not logged
}

TEST(AdControllerFailures, AFailedInitialisationIsLoggedAndNotRetried) {
    engine::Options options;
    options.ads = "fail-init";
    TestWorld tw(options);
    AdScene scene(tw);
    scene.Load();
    tw.Step(30);
    EXPECT_TRUE(tw.LoggedContaining("Ads initialization failed: INTERNAL_ERROR - ", engine::LogLevel::Info));
    EXPECT_EQ(scene.Ads().CountCalls("initialize"), 1);
    // Without a placement id, loads of every kind are counted; a failed initialisation must not
    // lead to any.
    EXPECT_EQ(scene.Ads().CountCalls("load"), 0);
    scene.coin->WatchAd();
    EXPECT_TRUE(tw.Logged("Ad is not ready"));
}
