/*
 * Tests the shop from the button press to the saved data: prices, packs, tabs, advertisement
 * counts, catalogue checks and the flush to disk. Most tests use the Shop fixture, which fills a
 * catalogue, builds the scene and runs a frame, after which a test opens a tab, presses a row and
 * reads the results back through SaveData and the labels. The saved data and the store are global
 * state, so balances are set after the world exists and before the shop is opened. Rows are
 * rebuilt when the shop opens, so row pointers are looked up afresh after each change.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Store.h"
#include "engine/core/Time.h"
#include "engine/services/Ads.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/levels/InfoPopUpManager.h"
#include "game/save/SaveData.h"
#include "game/services/AdController.h"
#include "game/shop/BuyItemData.h"
#include "game/shop/BuyItemTabSwitch.h"
#include "game/shop/ShopScene.h"
#include "support/SceneFields.h"
#include "support/TestWorld.h"

using namespace game;
using shop_test::MakeItem;
using shop_test::ShopScene;
using testing_support::TestWorld;

namespace {

// MakeItem casts these numbers straight to PurchaseType, so they must keep matching the order of
// its enumerators.
constexpr int kGameCoin = 0, kOwned = 1, kAdvertisement = 2;

// A world with the shop scene loaded and the given items on offer. The shop stays closed until
// Open is called, so a test can still set balances and owned items that the list and labels will
// read.
struct Shop {
    TestWorld tw;
    ShopScene scene;

    explicit Shop(std::vector<Item> items) {
        // The items must be in place before the step below, which is when the shop reads them.
        scene.catalog->items = std::move(items);
        tw.LoadCodeScene("MainMenu", [&](engine::World& w) { scene.Build(w); });
        tw.Step();  // first frame: the shop takes the catalogue
    }
    // The tab is chosen first so that OpenShop builds its list for that type.
    void Open(ItemType tab) {
        scene.shop->SetItemTab(tab);
        scene.shop->OpenShop();
    }
    // A missing row ends only this helper, not the test that called it, so the checks after the
    // call still run and fail with their own messages.
    void Press(const std::string& id) {
        BuyItemData* row = scene.ShopRow(id);
        ASSERT_NE(row, nullptr) << id;
        row->buyButton->Click();
        tw.Step();  // the rows of the last opening go at the end of the frame
    }
};

}  // namespace

// The unrounded price is compared with the balance, but the rounded one is paid, with halves going
// to the even number. So 99.5 is refused at 99 coins and costs 100, and 100.5 is refused at 100
// coins although it would cost only 100. With 10 coins, 2.5 costs 2 and leaves 8, while 3.5 costs
// 4 and leaves 6.
TEST(ShopControllerTest, CoinPurchasesPayTheRoundedPriceOnlyWhenTheCoinsCoverIt) {
    struct Case {
        int coins;
        float price;
        bool bought;
        int coinsAfter;
    } cases[] = {
        {100, 100, true, 0},
        {99, 100, false, 99},
        {99, 99.5f, false, 99},
        {100, 99.5f, true, 0},
        {101, 100.5f, true, 1},
        {100, 100.5f, false, 100},
        {10, 2.5f, true, 8},
        {10, 3.5f, true, 6},
        // A balance this large reads as 16777220 once in a float: the price passes the float test
        // but costs one coin more than the balance holds.
        {16777219, 16777220.0f, false, 16777219},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coins << " coins, price " << c.price);
        // A new world for each case keeps a blade bought in one case from being owned in the next.
        Shop s({MakeItem("Red Blade", ItemType::Blade, kGameCoin, c.price)});
        SaveData::SetSavedCoin(c.coins);
        s.Open(ItemType::Blade);
        s.Press("Red Blade");
        EXPECT_EQ(SaveData::SavedCoin(), c.coinsAfter);
        EXPECT_EQ(SaveData::LoadBoughtItemsId().size(), c.bought ? 1u : 0u);
        EXPECT_EQ(s.tw.Logged("Red Blade purchase failed"), !c.bought);
        // A bought blade leaves the list; the labels show the new balance.
        EXPECT_EQ(s.scene.ShopRows().size(), c.bought ? 0u : 1u);
        // The balance labels put a space before the number.
        EXPECT_EQ(s.scene.coinText->GetText(), " " + std::to_string(c.coinsAfter));
    }
}

TEST(ShopControllerTest, RowsShowTitlePictureAndPriceCaption) {
    Item red = MakeItem("Red Blade", ItemType::Blade, kGameCoin, 250);
    red.itemSprite = engine::Sprite::FromPixels(2, 1, {0xFF0000FF, 0xFF0000FF});
    Shop s({red, MakeItem("Cheap", ItemType::Blade, kGameCoin, 99.5f)});
    s.Open(ItemType::Blade);
    BuyItemData* row = s.scene.ShopRow("Red Blade");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->titleText->GetText(), "Red Blade");
    EXPECT_EQ(row->priceText->GetText(), "250 C");
    EXPECT_EQ(row->itemImage->sprite, s.scene.catalog->items[0].itemSprite);
    // The caption shows the price as entered, without trailing zeros, although a purchase pays the
    // rounded amount.
    EXPECT_EQ(s.scene.ShopRow("Cheap")->priceText->GetText(), "99.5 C");
    // Opening again rebuilds the rows in place: one button handler each, the old rows gone.
    s.scene.shop->OpenShop();
    s.tw.Step();
    EXPECT_EQ(s.scene.ShopRows().size(), 2u);
    // A second handler on the same button would make one click buy twice.
    EXPECT_EQ(s.scene.ShopRow("Red Blade")->buyButton->onClick.RuntimeCount(), 1u);
}

// Each pack costs 10 coins and adds its own reward to what is already saved. The coin pack pays
// and earns in the same balance: 100 - 10 + 50 = 140. The two other packs then bring the coins to
// 120, while points go from 7 to 507 and experience from 3 to 53.
TEST(ShopControllerTest, EachPackCreditsItsBalanceAndStaysListed) {
    Item coins = MakeItem("Coins x50", ItemType::Coin, kGameCoin, 10);
    coins.rewardCoin = 50;
    Item points = MakeItem("Points x500", ItemType::Points, kGameCoin, 10);
    points.rewardPoints = 500;
    Item xp = MakeItem("XP x50", ItemType::Xp, kGameCoin, 10);
    xp.rewardXp = 50;
    Shop s({coins, points, xp});
    SaveData::SetSavedCoin(100);
    SaveData::SetSavedPoints(7);
    SaveData::SetSavedXp(3);

    s.Open(ItemType::Coin);
    s.Press("Coins x50");
    EXPECT_EQ(SaveData::SavedCoin(), 140);
    // A pack can be bought again, so its row is still there after the purchase.
    EXPECT_EQ(s.scene.ShopTitles(), std::vector<std::string>{"Coins x50"});
    s.Open(ItemType::Points);
    s.Press("Points x500");
    EXPECT_EQ(SaveData::SavedPoints(), 507);
    EXPECT_EQ(s.scene.pointText->GetText(), " 507");
    s.Open(ItemType::Xp);
    s.Press("XP x50");
    EXPECT_EQ(SaveData::SavedXp(), 53);
    EXPECT_EQ(s.scene.xpText->GetText(), " 53");
    EXPECT_EQ(SaveData::SavedCoin(), 120);
    EXPECT_TRUE(SaveData::LoadBoughtItemsId().empty());  // packs are never recorded
}

// Rookie is left out by its purchase type, Chef by its saved id and Red Blade by its item type.
// The rest keep their catalogue order, so Ninja, Panda and Robot remain.
TEST(ShopControllerTest, TabsListOneTypeInCatalogueOrderWithoutOwnedItems) {
    Shop s({MakeItem("Rookie", ItemType::Avatar, kOwned), MakeItem("Ninja", ItemType::Avatar, kGameCoin, 150),
            MakeItem("Red Blade", ItemType::Blade, kGameCoin, 100),
            MakeItem("Panda", ItemType::Avatar, kAdvertisement, 0, 2),
            MakeItem("Chef", ItemType::Avatar, kGameCoin, 300),
            MakeItem("Robot", ItemType::Avatar, kGameCoin, 300)});
    // The id has to be saved before the shop opens, since owned items are filtered when the list
    // is built.
    SaveData::SaveNewItemAsBought("Chef");
    s.Open(ItemType::Avatar);
    EXPECT_EQ(s.scene.ShopTitles(), (std::vector<std::string>{"Ninja", "Panda", "Robot"}));
    EXPECT_TRUE(s.scene.shopCanvas->ActiveSelf());
    EXPECT_TRUE(s.scene.shopPanel->ActiveSelf());
    EXPECT_EQ(s.scene.ShopRow("Panda")->priceText->GetText(), "Watch Ad x2");

    // A tab without listable items shows an empty list with fresh labels.
    SaveData::SetSavedCoin(42);
    s.Open(ItemType::Background);
    s.tw.Step();
    EXPECT_TRUE(s.scene.ShopRows().empty());
    EXPECT_EQ(s.scene.coinText->GetText(), " 42");
}

TEST(ShopControllerTest, TabButtonsSwitchTheListAndMarkThemselves) {
    Shop s({MakeItem("Red Blade", ItemType::Blade, kGameCoin, 100),
            MakeItem("Ninja", ItemType::Avatar, kGameCoin, 150)});
    auto colour = [&](int t) { return s.scene.shopTabs[t]->GetComponent<engine::Image>()->color; };
    const engine::Color white = engine::Color::White(), cyan{0, 1, 1, 1};

    // The tab is switched while the shop has not been opened yet: the list and the colours change
    // all the same.
    s.scene.shopTabs[1]->GetComponent<BuyItemTabSwitch>()->SwitchTab();
    s.tw.Step();
    EXPECT_EQ(s.scene.shop->CurrentDisplayedItemType(), ItemType::Avatar);
    EXPECT_EQ(s.scene.ShopTitles(), std::vector<std::string>{"Ninja"});
    EXPECT_EQ(colour(1), cyan);
    EXPECT_EQ(colour(0), white);

    // Closed and opened again, the shop shows the last tab, marked as soon as the panel shows.
    s.scene.shopTabs[1]->GetComponent<engine::Image>()->color = white;
    // Time is stopped first to show that CloseShop sets the scale back to 1.
    engine::Time::SetTimeScale(0);
    s.scene.shop->CloseShop();
    EXPECT_FALSE(s.scene.shopCanvas->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    s.scene.shop->OpenShop();
    EXPECT_EQ(colour(1), cyan);
    EXPECT_EQ(s.scene.ShopTitles(), std::vector<std::string>{"Ninja"});
}

TEST(ShopControllerTest, AnIdThatMatchesNoItemIsLoggedAndChangesNothing) {
    Shop s({MakeItem("Red Blade", ItemType::Blade, kGameCoin, 100)});
    SaveData::SetSavedCoin(100);
    // The purchase is reported directly, without a row or a payment. The shop was never opened, so
    // the closed canvas at the end also shows that a failed lookup does not open it.
    s.scene.shop->PurchaseSuccessful("Blue Blade");
    EXPECT_TRUE(s.tw.LoggedContaining("\"Blue Blade\"", engine::LogLevel::Error));
    EXPECT_TRUE(SaveData::LoadBoughtItemsId().empty());
    EXPECT_EQ(SaveData::SavedCoin(), 100);
    EXPECT_FALSE(s.scene.shopCanvas->ActiveSelf());
}

TEST(ShopControllerTest, APurchaseReachesTheStoreFileWholeInOneFlush) {
    Shop s({MakeItem("Red Blade", ItemType::Blade, kGameCoin, 100)});
    SaveData::SetSavedCoin(130);
    // This flush gives the file a known starting state, with 130 coins and no purchase, to compare
    // with after the press.
    engine::Store::Instance().Save();
    s.Open(ItemType::Blade);
    s.Press("Red Blade");
    // Price and item are written together: the file has both or, before the flush, neither.
    std::ifstream before(engine::Store::Instance().FilePath());
    // The frame run by Press does not flush, so the file still has the old balance even though the
    // purchase is complete in memory.
    auto onDisk = nlohmann::json::parse(before);
    EXPECT_EQ(onDisk["Coin"], 130);
    EXPECT_FALSE(onDisk.contains("BoughtItems"));
    engine::Store::Instance().Save();
    std::ifstream after(engine::Store::Instance().FilePath());
    onDisk = nlohmann::json::parse(after);
    EXPECT_EQ(onDisk["Coin"], 30);
    // The bought ids are stored as one string that itself holds a JSON array, hence the inner
    // quotes.
    EXPECT_EQ(onDisk["BoughtItems"], "[\"Red Blade\"]");
}

// Views are reported through OnAdWatched without showing an advertisement, so only the counting is
// tested here. With a count of 3 the caption goes from x3 to x2 to no number, and the third view
// grants the item and sets its counter back to 0.
TEST(ShopControllerTest, AdvertisementViewsGrantTheItemOnlyAfterItsCount) {
    Item panda = MakeItem("Panda", ItemType::Avatar, kAdvertisement, 0, 3);
    Item coins = MakeItem("Coins x50", ItemType::Coin, kAdvertisement, 0, 2);
    coins.rewardCoin = 50;
    Shop s({panda, coins});
    const engine::Ref<ShopController> shop = s.scene.shop;
    auto item = [&](size_t i) { return s.scene.shop->Items()[i]; };
    auto caption = [&](const std::string& id) { return s.scene.ShopRow(id)->priceText->GetText(); };

    s.Open(ItemType::Avatar);
    EXPECT_EQ(caption("Panda"), "Watch Ad x3");
    // A value other than 0 is planted so that the 0 checked after the last view cannot be the
    // starting value.
    SaveData::SetSavedWatchAdAvatar(9);
    BuyItemData::OnAdWatched(shop, item(0));
    s.tw.Step();
    EXPECT_EQ(caption("Panda"), "Watch Ad x2");
    // The player closed the shop meanwhile: the next view shows it again.
    s.scene.shop->CloseShop();
    BuyItemData::OnAdWatched(shop, item(0));
    s.tw.Step();
    EXPECT_TRUE(s.scene.shopPanel->ActiveSelf());
    EXPECT_EQ(caption("Panda"), "Watch Ad");
    EXPECT_TRUE(SaveData::LoadBoughtItemsId().empty());
    BuyItemData::OnAdWatched(shop, item(0));
    s.tw.Step();
    EXPECT_EQ(SaveData::LoadBoughtItemsId(), std::vector<std::string>{"Panda"});
    EXPECT_EQ(SaveData::LoadWatchAdAmount("Panda"), 0);
    EXPECT_EQ(SaveData::SavedWatchAdAvatar(), 0);
    EXPECT_TRUE(s.scene.ShopRows().empty());

    // A pack needs 2 views here: the first pays nothing, the second pays 50 coins. The counter
    // then starts again and the pack stays listed with its full count.
    s.Open(ItemType::Coin);
    BuyItemData::OnAdWatched(shop, item(1));
    EXPECT_EQ(SaveData::SavedCoin(), 0);
    BuyItemData::OnAdWatched(shop, item(1));
    s.tw.Step();
    EXPECT_EQ(SaveData::SavedCoin(), 50);
    EXPECT_EQ(SaveData::LoadWatchAdAmount("Coins x50"), 0);
    EXPECT_EQ(caption("Coins x50"), "Watch Ad x2");
}

// ValidateAll repairs the items in place as well as logging them. Blades and backgrounds on
// advertisement become coin items, while the avatar may keep it. The negative reward is raised to
// 0 without an error, so the total of 3 is one for Red Blade, one for Space and one for the
// repeated id.
TEST(ShopControllerTest, CatalogueChecksOnLoadLogEachFaultWithTheItemId) {
    TestWorld tw;
    ItemCatalog catalog;
    catalog.items = {MakeItem("Red Blade", ItemType::Blade, kAdvertisement, 0, 2),
                     MakeItem("Space", ItemType::Background, kAdvertisement, 0, 2),
                     MakeItem("Panda", ItemType::Avatar, kAdvertisement, 0, 2),
                     MakeItem("Coins", ItemType::Coin, kGameCoin, 5),
                     MakeItem("Coins", ItemType::Coin, kGameCoin, 5)};
    // Only the first of the two equal ids gets the bad reward, so the repair of the reward is
    // checked on index 3.
    catalog.items[3].rewardCoin = -20;
    EXPECT_FALSE(catalog.ValidateInput());
    catalog.ValidateAll();
    EXPECT_EQ(catalog.items[0].purchaseType, PurchaseType::GameCoin);
    EXPECT_EQ(catalog.items[1].purchaseType, PurchaseType::GameCoin);
    EXPECT_EQ(catalog.items[2].purchaseType, PurchaseType::Advertisement);
    EXPECT_EQ(catalog.items[3].rewardCoin, 0);
    EXPECT_TRUE(tw.LoggedContaining("Can't use Advertisement for Blade and Background (item \"Red Blade\")",
                                    engine::LogLevel::Error));
    EXPECT_TRUE(tw.LoggedContaining("(item \"Space\")", engine::LogLevel::Error));
    EXPECT_TRUE(tw.LoggedContaining("Item Id must be unique for each item. (item \"Coins\")",
                                    engine::LogLevel::Error));
    EXPECT_EQ(tw.ErrorCount(), 3);
}

TEST(ShopControllerTest, OpeningTheShopStopsARunningChapterPopupAndHidesIt) {
    TestWorld tw;
    ShopScene scene;
    engine::Ref<engine::Entity> popupCanvas;
    engine::Ref<InfoPopUpManager> popup;
    tw.LoadCodeScene("MainMenu", [&](engine::World& w) {
        scene.Build(w);
        engine::Entity& canvas = w.CreateEntity("InfoCanvas");
        canvas.SetActive(false);
        auto& manager = w.CreateEntity("InfoPopUp").AddComponent<InfoPopUpManager>();
        manager.messageSpeed = 10;
        manager.infoModels = {{"", 1, "Bienvenue", nullptr}};
        manager.infoCanvas = &canvas;
        popupCanvas = &canvas;
        popup = &manager;
    });
    tw.Step(3);
    // These two must hold first: with no popup running, the checks after OpenShop would pass
    // without proving anything.
    ASSERT_TRUE(popupCanvas->ActiveSelf());
    ASSERT_GT(popup->RunningRoutineCount(), 0u);
    scene.shop->OpenShop();
    EXPECT_FALSE(popupCanvas->ActiveSelf());
    EXPECT_EQ(popup->RunningRoutineCount(), 0u);
    EXPECT_TRUE(scene.shopPanel->ActiveSelf());
}

// Goes through the whole path: the row's button, the advertisement module and the result that
// comes back to the shop. Two completed views are needed, and the skipped one between them must
// leave the count at 1.
TEST(ShopControllerTest, AnAdvertisementRowIsBoughtByItsCompletedViewsOnly) {
    TestWorld tw;
    ShopScene scene;
    scene.catalog->items = {MakeItem("Panda", ItemType::Avatar, kAdvertisement, 0, 2)};
    tw.LoadCodeScene("Boot", [&](engine::World& w) {
        scene.Build(w);
        engine::Entity& ads = w.CreateEntity("AdController");
        // The field is set by name from JSON text, without going through a member of the
        // controller.
        testing_support::SetFields(ads.AddComponent<AdController>(), R"({"_androidGameId": "TEST-0000"})");
        w.CreateEntity("WatchAdOffer", &ads).SetActive(false);
    });
    auto waitUntilReady = [&] {
        // The wait is limited to 120 frames, so an advertisement that never loads fails the test
        // instead of hanging it.
        for (int i = 0; i < 120 && !AdController::Instance->rewardIsReady; ++i) tw.Step();
        ASSERT_TRUE(AdController::Instance->rewardIsReady);
    };
    // Presses the row's button and ends the advertisement as the player would.
    auto watch = [&](engine::AdsShowCompletionState end) {
        waitUntilReady();
        // The shop is opened again for each view so that the button pressed belongs to a current
        // row.
        scene.shop->OpenShop();
        tw.Step();
        scene.ShopRow("Panda")->buyButton->Click();
        engine::AdsModule& module = *engine::AdsModule::Find();
        // The advertisement does not show in the same call as the click, so up to ten frames may
        // pass before it can be closed.
        for (int i = 0; i < 10 && module.Showing().empty(); ++i) tw.Step();
        tw.Step();
        module.Close(end);
        // The result is handled during the following frames, so the caller can check the saved
        // count straight away.
        tw.Step(2);
    };
    tw.Step();
    // Set once: the openings inside watch keep showing this tab.
    scene.shop->SetItemTab(ItemType::Avatar);

    watch(engine::AdsShowCompletionState::Completed);
    EXPECT_EQ(SaveData::LoadWatchAdAmount("Panda"), 1);
    EXPECT_TRUE(SaveData::LoadBoughtItemsId().empty());
    EXPECT_EQ(scene.ShopRow("Panda")->priceText->GetText(), "Watch Ad");
    watch(engine::AdsShowCompletionState::Skipped);
    EXPECT_EQ(SaveData::LoadWatchAdAmount("Panda"), 1);
    EXPECT_TRUE(SaveData::LoadBoughtItemsId().empty());
    watch(engine::AdsShowCompletionState::Completed);
    EXPECT_EQ(SaveData::LoadBoughtItemsId(), std::vector<std::string>{"Panda"});
    EXPECT_EQ(SaveData::LoadWatchAdAmount("Panda"), 0);
    EXPECT_TRUE(scene.ShopRows().empty());
}
