// The skin shop in the menu: entries, the purchase panel and the second coin balance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkinScenes.h"
#include "engine/core/Store.h"
#include "engine/core/Time.h"
#include "game/save/CurrencyManager.h"
#include "game/shop/skins/BombItem.h"
#include "game/shop/skins/LineItem.h"

using game::BuyItemPanel;
using game::CurrencyManager;
using game::SkinsManager;
using skins_test::Entry;
using skins_test::OwnedIds;
using testing_support::TestWorld;

namespace {

// 0 a free line, 1 a line of 300, 2 a free bomb, 3 a bomb of 250, 4 a background, 5 a logo.
std::vector<Entry> Grid() {
    return {{"LineItem", 0, true}, {"LineItem", 300},           {"BombItem", 0, true},
            {"BombItem", 250},     {"BackgroundItem", 0, true}, {"LogoItem"}};
}

struct Shop {
    TestWorld tw{{}, 1234, 0.25f};

    explicit Shop(int money, const char* stored = nullptr) {
        if (stored) engine::Store::Instance().SetString("Accessibles", stored);
        CurrencyManager::Money().SetValue(money);
        skins_test::SetScenes(tw, Grid(), skins_test::ShopMenu(Grid()));
        tw->LoadSceneNow(0);
        tw.Step(2);  // the bootstrap, then the menu's first frame
        EXPECT_EQ(tw->ActiveSceneName(), "MainMenu");
        tw.ClearLogs();
    }
    engine::Entity* Entry(int i) { return tw->FindByPath("Shop/Grid/Entry" + std::to_string(i)); }
    BuyItemPanel& Panel() { return *tw->FindByPath("BuyItemPanel")->GetComponent<BuyItemPanel>(); }
    bool PanelShown() { return tw->FindByPath("BuyItemPanel")->ActiveSelf(); }
    bool ErrorShown() { return tw->FindByPath("BuyItemPanel/ErrorMsg")->ActiveSelf(); }
    void Offer(int i) {
        for (auto& c : Entry(i)->Components())
            if (engine::Registry::CallAction(*c, "BuyItem")) return;
    }
    int NotEnoughLines() {
        int n = 0;
        for (const auto& l : tw.Logs())
            n += l.text == "Not Enough Money" && l.level == engine::LogLevel::Info;
        return n;
    }
};

}  // namespace

TEST(SkinShop, EntriesShowTheirPriceAndTheOwnedBombsLeave) {
    Shop s(0);
    EXPECT_EQ(s.Entry(3)->FindChild("Price")->GetComponent<engine::Text>()->GetText(), "price: 250");
    EXPECT_EQ(s.Entry(2), nullptr);  // the free bomb destroyed itself
    ASSERT_NE(s.Entry(0), nullptr);  // the free line stays listed
    EXPECT_TRUE(s.Entry(0)->ActiveSelf());
    EXPECT_FALSE(s.Entry(5)->ActiveSelf());  // logos are never shown
    EXPECT_FALSE(s.PanelShown());            // the panel hides itself on its first frame
    s.Offer(3);
    EXPECT_TRUE(s.PanelShown());
    EXPECT_EQ(s.tw->FindByPath("BuyItemPanel/PriceLabel")->GetComponent<engine::Text>()->GetText(), "250");
    EXPECT_EQ(s.tw->FindByPath("BuyItemPanel/Icon")->GetComponent<engine::Image>()->sprite,
              s.Entry(3)->FindChild("Picture")->GetComponent<engine::Image>()->sprite);
}

TEST(SkinShop, APaidPurchaseHidesTheEntryOwnsTheSkinAndClosesThePanel) {
    Shop s(300);
    s.Offer(1);
    s.Panel().Accept();
    EXPECT_EQ(CurrencyManager::Money().Value(), 0);
    EXPECT_FALSE(s.Entry(1)->ActiveSelf());
    EXPECT_FALSE(s.PanelShown());
    EXPECT_EQ(OwnedIds(), (std::vector<int>{0, 2, 4, 5, 1}));
    EXPECT_EQ(engine::Store::Instance().GetString("Accessibles"), "0 2 4 5 1 ");
}

TEST(SkinShop, ShortOfMoneyTheMessageShowsForTwoSecondsAndNothingIsPaid) {
    Shop s(299);
    s.Offer(1);
    s.Panel().Accept();
    EXPECT_TRUE(s.ErrorShown());
    EXPECT_EQ(s.NotEnoughLines(), 1);
    EXPECT_EQ(CurrencyManager::Money().Value(), 299);
    EXPECT_TRUE(s.PanelShown());
    EXPECT_TRUE(s.Entry(1)->ActiveSelf());
    EXPECT_FALSE(engine::Store::Instance().HasKey("Accessibles"));
    // A second press a second later: the message goes 2 s after the first one.
    s.tw.StepSeconds(1);
    s.Panel().Accept();
    EXPECT_EQ(s.NotEnoughLines(), 2);
    s.tw.StepSeconds(0.75);
    EXPECT_TRUE(s.ErrorShown());
    s.tw.StepSeconds(0.5);
    EXPECT_FALSE(s.ErrorShown());
    // Frozen time holds the message.
    s.Panel().Accept();
    engine::Time::SetTimeScale(0);
    s.tw.StepSeconds(5);
    EXPECT_TRUE(s.ErrorShown());
    engine::Time::SetTimeScale(1);
    s.tw.StepSeconds(2.25);
    EXPECT_FALSE(s.ErrorShown());
    // Cancelled while it shows, the message is not hidden by its routine.
    s.Panel().Accept();
    s.Panel().Cancel();
    s.tw.StepSeconds(3);
    EXPECT_TRUE(s.ErrorShown());
    EXPECT_EQ(CurrencyManager::Money().Value(), 299);
}

TEST(SkinShop, AcceptWithoutAnOfferRaisesAndPaysNothing) {
    Shop s(500);
    s.tw->FindByPath("BuyItemPanel")->SetActive(true);
    engine::Registry::CallAction(s.Panel(), "Accept");
    EXPECT_TRUE(s.tw.LoggedContaining("button pressed without panel call", engine::LogLevel::Error));
    EXPECT_EQ(CurrencyManager::Money().Value(), 500);
    EXPECT_FALSE(s.tw.Logged("money left500"));
}

TEST(SkinShop, ABoughtBombLeavesTheGridWhenTheShopOpensAgain) {
    Shop s(1000);
    s.Offer(3);
    s.Panel().Accept();
    EXPECT_FALSE(s.Entry(3)->ActiveSelf());  // hidden, not destroyed
    s.tw->LoadScene("MainMenu");
    s.tw.Step(2);
    EXPECT_EQ(s.Entry(3), nullptr);
    EXPECT_EQ(CurrencyManager::Money().Value(), 750);
}

// An owned line is listed again on the next visit: it is not offered and never paid twice.
TEST(SkinShop, AnOwnedLineIsNotPaidAgain) {
    Shop s(1000, "1 ");
    engine::Entity* line = s.Entry(1);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->ActiveSelf());
    EXPECT_FALSE(line->FindChild("Buy")->ActiveSelf());
    EXPECT_FALSE(s.Entry(0)->FindChild("Buy")->ActiveSelf());  // the free line is owned too
    s.Offer(1);
    s.Panel().Accept();
    EXPECT_EQ(CurrencyManager::Money().Value(), 1000);
    EXPECT_FALSE(s.PanelShown());
    EXPECT_EQ(OwnedIds(), (std::vector<int>{0, 2, 4, 5, 1}));
}

TEST(SkinShop, AnEntryOutsideTheGridIsNumberZero) {
    TestWorld tw;
    tw.LoadCodeScene("Shop", [](engine::World& w) {
        skins_test::BuildGrid(w, nullptr, "", {{"LineItem"}, {"LineItem"}});
        auto* entry = w.FindByPath("Grid/Entry1");
        entry->SetParent(nullptr);
    });
    tw.Step();
    std::vector<game::LineItem*> items = tw->FindObjectsOfType<game::LineItem>();
    ASSERT_EQ(items.size(), 2u);
    for (auto* item : items) EXPECT_EQ(item->id, 0);
}
