/*
 * Drives the main menu's money label, its erase key and its shop and inventory buttons in a scene
 * built in code. Each test makes a Menu, which seeds the store, loads the scene and runs one
 * frame, so the label is already filled when the test looks. The tests then call the manager's
 * methods directly and compare the label, the store and the copies left in the data folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Store.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/presentation/MenuUIManager.h"
#include "game/save/CurrencyManager.h"
#include "game/shop/ShopScene.h"
#include "support/TestWorld.h"

using namespace game;
using engine::Ref;
using testing_support::TestWorld;

namespace fs = std::filesystem;

namespace {

struct Menu {
    TestWorld tw;
    shop_test::ShopScene container;
    Ref<MenuUIManager> hub;
    Ref<engine::Text> label;

    // With nullopt the "Money" key is never written. A given amount must be stored before the
    // scene loads, because the label takes its text on the first frame and later changes of the
    // balance do not reach it.
    explicit Menu(std::optional<int> money) {
        if (money) engine::Store::Instance().SetInt("Money", *money);
        tw.LoadCodeScene("MainMenu", [&](engine::World& w) {
            container.Build(w);
            auto& text = w.CreateEntity("MoneyLabel").AddComponent<engine::Text>();
            auto& m = w.CreateEntity("MenuUIManager").AddComponent<MenuUIManager>();
            m.MoneyText = &text;
            hub = &m;
            label = &text;
        });
        tw.Step();
    }
    void PressC() {
        engine::Input::KeyDown("C");
        hub->Update();
    }
    // A match that may only start at position 0 makes rfind a prefix test. Directory order is
    // unspecified, so a caller may index the result only when it holds one copy.
    std::vector<fs::path> Copies() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(tw.DataDir()))
            if (e.path().filename().string().rfind("prefs.json.erased-", 0) == 0) out.push_back(e.path());
        return out;
    }
};

}  // namespace

TEST(MenuUIManagerTest, TheLabelShowsTheSecondBalanceReadOnTheFirstFrame) {
    EXPECT_EQ(Menu(std::nullopt).label->GetText(), "0");
    Menu menu(1200);
    EXPECT_EQ(menu.label->GetText(), "1200");
    menu.hub->addmoney();
    // The call adds 500 to the 1200 and writes the sum, while the label keeps its old text.
    EXPECT_EQ(engine::Store::Instance().GetInt("Money"), 1700);
    EXPECT_EQ(menu.label->GetText(), "1200");
}

TEST(MenuUIManagerTest, KeyCKeepsACopyOfTheStoreThenErasesIt) {
    Menu menu(1200);
    engine::Store::Instance().SetInt("Coin", 75);  // not flushed yet: the copy still holds it
    CurrencyManager::Money();                      // the balance is read into memory
    menu.container.shop->OpenShop();               // the key works over an open shop
    menu.PressC();
    EXPECT_EQ(engine::Store::Instance().Size(), 0u);
    EXPECT_EQ(menu.label->GetText(), "1200");
    const auto copies = menu.Copies();
    ASSERT_EQ(copies.size(), 1u);
    std::ifstream in(copies[0]);
    const auto saved = nlohmann::json::parse(in);
    EXPECT_EQ(saved["Money"], 1200);
    EXPECT_EQ(saved["Coin"], 75);
    EXPECT_TRUE(menu.tw.LoggedContaining(copies[0].string(), engine::LogLevel::Info));

    // The balance in memory stays until it is read again.
    menu.hub->addmoney();
    // The store was just erased, so 1700 can only be the 1200 held in memory plus 500.
    EXPECT_EQ(engine::Store::Instance().GetInt("Money"), 1700);

    // An empty store has nothing to keep: no further copy.
    engine::Store::Instance().DeleteAll();
    menu.tw.Step();
    menu.PressC();
    EXPECT_EQ(menu.Copies().size(), 1u);
    EXPECT_EQ(menu.tw.ErrorCount(), 0);
}

TEST(MenuUIManagerTest, TheShopAndInventoryButtonsOpenTheContainersLists) {
    Menu menu(std::nullopt);
    menu.hub->OpenShop();
    EXPECT_TRUE(menu.container.shopPanel->ActiveSelf());
    menu.hub->OpenInventory();
    EXPECT_TRUE(menu.container.inventoryPanel->ActiveSelf());
}
