// The kept shop, inventory and watch-ad offer of Boot click through the kept audio player: the
// effect plays on the player's effect source at the effect volume the player stored.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneLoader.h"
#include "engine/services/Ads.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiTestSupport.h"
#include "game/save/SaveData.h"
#include "game/shop/PersistentContainer.h"
#include "game/shop/ShopController.h"
#include "game/sound/AudioController.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Loads the real Boot scene in a test world and plays clicks on it. The world owns the scripted
// pointer; the raw pointer kept here only queues input frames.
struct BootRun {
    testing_support::TestWorld tw;
    ui_test::ScriptedPointer* pointer = nullptr;

    BootRun() {
        Input::SetScreenSize(1920, 1080);
        auto p = std::make_unique<ui_test::ScriptedPointer>();
        // Taken before the move below, which leaves p empty.
        pointer = p.get();
        tw->AddModule(std::move(p));
    }

    // Boot, then on to the menu it loads.
    void Start() {
        // A failed ASSERT returns from this helper only, not from the test that called it.
        ASSERT_TRUE(LoadBuildList(tw.world()));
        ASSERT_TRUE(tw->LoadSceneNow(0));
        tw.Step(180);
        ASSERT_NE(tw->ActiveSceneName(), "Boot");
    }

    // Press and release are queued as separate frames, and the position is copied into the press
    // because it runs later, inside Step. The three steps leave one frame after the release.
    void Click(const std::string& path) {
        Entity* e = tw->FindByPath(path);
        ASSERT_NE(e, nullptr) << path;
        const std::optional<Vec2> at = UiInput::ScreenPositionOf(*e);
        ASSERT_TRUE(at) << path;
        const Vec2 p = *at;
        pointer->frames.push_back([p] { Input::PointerDown(p); });
        pointer->frames.push_back([] { Input::PointerUp(); });
        tw.Step(3);
    }
};

}  // namespace

TEST(BootSounds, ShopButtonsClickOnTheEffectSourceAtTheStoredEffectVolume) {
    BootRun run;
    // Stored before Boot loads, so the effect volume is already 0.35 when the scene starts.
    game::SaveData::SetSavedSfxVolume(0.35f);
    run.Start();
    game::ShopController* shop = game::PersistentContainer::Shop();
    ASSERT_NE(shop, nullptr);
    shop->OpenShop();
    run.tw.Step();

    game::AudioController* audio = game::AudioController::Instance.Get();
    ASSERT_NE(audio, nullptr);
    AudioSource* effects = audio->SfxSource();
    ASSERT_NE(effects, nullptr);
    const std::string window = "PersistentContainer/Shop/ShopCanvas/ShopPanel/Window/";
    for (const char* button : {"Tabs/Coins", "Tabs/Blades", "Close"}) {
        // Counting around each click proves exactly one new sound: silence or a double click sound
        // both fail. The ASSERT also guarantees that back() has an entry to read.
        const size_t before = AudioListener::OneShotLog().size();
        run.Click(window + button);
        ASSERT_EQ(AudioListener::OneShotLog().size(), before + 1) << button;
        EXPECT_EQ(AudioListener::OneShotLog().back(), "click") << button;
        // The log above is shared by the whole listener; the source's own list shows which source
        // played the clip.
        ASSERT_FALSE(effects->oneShots.empty()) << button;
        EXPECT_EQ(effects->oneShots.back().clip->name, "click") << button;
        EXPECT_FLOAT_EQ(effects->Volume(), 0.35f) << button;
    }
    EXPECT_EQ(run.tw.ErrorCount(), 0);
}

// The stored 600 coins plus the Coin button's reward of 50 make 650. The ad runs its full length,
// with half a second to spare, before its Fermer button is clicked.
TEST(BootShop, FreeRewardsOverTheShopShowTheNewBalanceOnceTheViewIsOver) {
    BootRun run;
    game::SaveData::SetSavedCoin(600);
    run.Start();
    game::ShopController* shop = game::PersistentContainer::Shop();
    ASSERT_NE(shop, nullptr);
    shop->OpenShop();
    run.tw.Step();
    Text* coins = run.tw->FindByPath("PersistentContainer/Shop/ShopCanvas/ShopPanel/Window/CoinBox/CoinText")
                      ->GetComponent<Text>();
    EXPECT_EQ(coins->GetText(), " 600");

    run.Click("PersistentContainer/Shop/ShopCanvas/ShopPanel/Window/FreeRewards");
    run.Click("AdController/WatchAdOffer/Window/Coin");
    run.tw.StepSeconds(AdsModule::ShowSeconds + 0.5);
    run.Click("TestAd/Fermer");
    run.tw.Step(2);
    EXPECT_EQ(game::SaveData::SavedCoin(), 650);
    // The same label as before, with the shop never reopened, so the open window itself must have
    // refreshed.
    EXPECT_EQ(coins->GetText(), " 650");
}
