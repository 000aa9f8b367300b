/*
 * Checks the inventory screen against the equipped list in SaveData. The fixture fills a
 * catalogue, records purchases and loads the scene; tests then open a tab, press a row's equip
 * button and compare rows, stored entries and raised events. Blades and avatars are stored by the
 * press itself, whereas a background first opens a grid of chapter and level toggles and is stored
 * only when that grid is saved. The tab has to be set before the inventory is opened, because
 * opening lists the rows.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/save/SaveData.h"
#include "game/shop/EquipItemData.h"
#include "game/shop/SelectableData.h"
#include "game/shop/ShopScene.h"
#include "support/TestWorld.h"

using namespace game;
using shop_test::MakeItem;
using shop_test::ShopScene;
using testing_support::TestWorld;

namespace {

// Passed to MakeItem as the way an item is obtained; kOwned items are listed without any recorded
// purchase.
constexpr int kGameCoin = 0, kOwned = 1;

// The world is declared first, so it exists before the scene is made and is destroyed after it.
struct Inventory {
    TestWorld tw;
    ShopScene scene;
    int raised = 0;
    int listener = 0;

    Inventory() {
        // Three chapters of twelve levels give the 36 grid cells the background test counts.
        scene.catalog->totalChapters = 3;
        scene.catalog->totalLevelsPerChapter = 12;
        scene.catalog->items = {MakeItem("Classic Blade", ItemType::Blade, kOwned),
                                MakeItem("X", ItemType::Blade, kGameCoin, 10),
                                MakeItem("Y", ItemType::Blade, kGameCoin, 10),
                                MakeItem("Rookie", ItemType::Avatar, kOwned),
                                MakeItem("Ninja", ItemType::Avatar, kGameCoin, 10),
                                MakeItem("A", ItemType::Background, kGameCoin, 10),
                                MakeItem("B", ItemType::Background, kGameCoin, 10),
                                MakeItem("Coins", ItemType::Coin, kGameCoin, 10)};
        // Classic Blade and Rookie are left out because they are owned from the start, and Coins
        // because a pack is not recorded as bought.
        for (const char* id : {"X", "Y", "Ninja", "A", "B"}) SaveData::SaveNewItemAsBought(id);
        tw.LoadCodeScene("MainMenu", [&](engine::World& w) { scene.Build(w); });
        tw.Step();
        // Subscribed after the first frame, so raised counts only what the test itself sets off.
        listener = InventoryController::OnItemEquipDetailsUpdated.Subscribe([this] { ++raised; });
    }
    // The event is static and outlives the fixture, while the listener holds this; left
    // subscribed, it would write to a destroyed object in a later test.
    ~Inventory() { InventoryController::OnItemEquipDetailsUpdated.Unsubscribe(listener); }

    void Open(ItemType tab) {
        scene.inventory->SetItemTab(tab);
        scene.inventory->OpenInventory();
        tw.Step();
    }
    void PressEquip(const std::string& id) {
        EquipItemData* row = scene.InventoryRow(id);
        // ASSERT leaves only this helper, not the calling test: a missing row is recorded as a
        // failure, the click is skipped and the test carries on.
        ASSERT_NE(row, nullptr) << id;
        row->equipButton->Click();
        tw.Step();
    }
    // Sets the grid's toggles: on exactly for the given (chapter, level) pairs, then saves.
    void SaveGrid(const std::vector<std::pair<int, int>>& on) {
        for (const auto& cell : scene.inventory->Cells()) {
            // Each cell is set either on or off, so toggles left from an earlier state can't slip
            // into the save. The save applies to the background whose equip button was pressed
            // last.
            bool wanted =
                std::find(on.begin(), on.end(), std::pair{cell->ChapterNo(), cell->LevelNo()}) != on.end();
            cell->toggle->SetIsOn(wanted);
        }
        scene.inventory->SaveChangesForSelectable();
        tw.Step();
    }
    static engine::Color ButtonColour(EquipItemData* row) { return row->equipButton->TargetGraphic()->color; }
};

// Lists a chapter's twelve levels as grid pairs, minus the skipped ones: Chapter(1, {5}) gives
// eleven pairs, (1, 1) to (1, 12) without (1, 5).
std::vector<std::pair<int, int>> Chapter(int c, std::initializer_list<int> skip = {}) {
    std::vector<std::pair<int, int>> out;
    for (int l = 1; l <= 12; ++l)
        if (std::find(skip.begin(), skip.end(), l) == skip.end()) out.emplace_back(c, l);
    return out;
}

// Keeps the set's own order, so comparisons check the order of the stored numbers as well as their
// values.
std::vector<int> Members(const OrderedSet<int32_t>& set) {
    return {set.begin(), set.end()};
}

}  // namespace

TEST(InventoryControllerTest, TabsListOwnedItemsAndItemsOwnedFromTheStart) {
    Inventory inv;
    SaveData::SetSavedCoin(5);
    inv.Open(ItemType::Blade);
    EXPECT_EQ(inv.scene.InventoryTitles(), (std::vector<std::string>{"Classic Blade", "X", "Y"}));
    EXPECT_EQ(inv.scene.inventoryCoinText->GetText(), "Coin: 5");
    EXPECT_EQ(inv.scene.inventoryXpText->GetText(), "XP: 0");
    EXPECT_EQ(inv.scene.inventoryPointText->GetText(), "Point: 0");
    EXPECT_TRUE(inv.scene.inventoryPanel->ActiveSelf());
    EXPECT_EQ(inv.scene.InventoryRow("X")->equipText->GetText(), "Equiper");
    inv.Open(ItemType::Avatar);
    EXPECT_EQ(inv.scene.InventoryTitles(), (std::vector<std::string>{"Rookie", "Ninja"}));
    // Packs are never recorded as bought, so their tabs list nothing.
    inv.Open(ItemType::Coin);
    EXPECT_TRUE(inv.scene.InventoryTitles().empty());
    EXPECT_TRUE(inv.scene.inventoryCanvas->ActiveSelf());
}

TEST(InventoryControllerTest, OneBladeAndOneAvatarAreEquippedAtATime) {
    Inventory inv;
    inv.Open(ItemType::Blade);
    inv.PressEquip("X");
    inv.PressEquip("Y");
    auto stored = SaveData::LoadEquippedItems();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].itemId, "Y");
    EXPECT_FALSE(stored[0].isSelectable);
    EXPECT_TRUE(stored[0].isEquipped);
    // Each press raises the event once, although the second one replaces the stored entry instead
    // of adding to it.
    EXPECT_EQ(inv.raised, 2);
    // The tab isn't reopened here, so pressing Y must also have reset the row of X.
    EquipItemData* x = inv.scene.InventoryRow("X");
    EquipItemData* y = inv.scene.InventoryRow("Y");
    EXPECT_EQ(x->equipText->GetText(), "Equiper");
    EXPECT_EQ(Inventory::ButtonColour(x), engine::Color::White());
    EXPECT_EQ(y->equipText->GetText(), "Equipé");
    EXPECT_EQ(Inventory::ButtonColour(y), (engine::Color{0, 1, 0, 1}));

    inv.Open(ItemType::Avatar);
    inv.PressEquip("Ninja");
    inv.PressEquip("Rookie");
    stored = SaveData::LoadEquippedItems();
    // Avatars have a slot of their own: Rookie replaces Ninja, and the blade entry keeps its place
    // in front.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].itemId, "Y");
    EXPECT_EQ(stored[1].itemId, "Rookie");
    // Opening again marks the rows from the stored list.
    inv.Open(ItemType::Blade);
    EXPECT_TRUE(inv.scene.InventoryRow("Y")->IsEquipped());
    EXPECT_FALSE(inv.scene.InventoryRow("X")->IsEquipped());
}

TEST(InventoryControllerTest, BackgroundsAreChosenPerChapterAndLevelOnTheGrid) {
    Inventory inv;
    inv.Open(ItemType::Background);
    inv.PressEquip("A");
    EXPECT_TRUE(inv.scene.InventoryRow("A")->IsEquipped());
    EXPECT_TRUE(inv.scene.gridPanel->ActiveSelf());
    const auto& cells = inv.scene.inventory->Cells();
    ASSERT_EQ(cells.size(), 36u);
    EXPECT_EQ(cells.front()->titleText->GetText(), "Chapter 1\nLevel 1");
    EXPECT_EQ(cells.back()->titleText->GetText(), "Chapter 3\nLevel 12");
    EXPECT_TRUE(std::none_of(cells.begin(), cells.end(), [](const auto& c) { return c->IsSelected(); }));
    // The press marks the row and shows the grid, but nothing is stored and no event is raised
    // until the grid is saved.
    EXPECT_TRUE(SaveData::LoadEquippedItems().empty());
    EXPECT_EQ(inv.raised, 0);

    inv.SaveGrid(Chapter(1));
    EXPECT_FALSE(inv.scene.gridPanel->ActiveSelf());
    EXPECT_EQ(inv.raised, 1);
    auto stored = SaveData::LoadEquippedItems();
    ASSERT_EQ(stored.size(), 1u);
    // Chapters and levels are stored as two separate sets, not as pairs, so the twelve cells
    // become chapter {1} with levels 1 to 12.
    EXPECT_EQ(Members(stored[0].chapterNo), std::vector<int>{1});
    EXPECT_EQ(stored[0].levelNo.Count(), 12u);
    EXPECT_TRUE(stored[0].isEquipped && stored[0].isSelectable);

    // B takes chapter 1 level 5 from A.
    inv.PressEquip("B");
    inv.SaveGrid({{1, 5}});
    stored = SaveData::LoadEquippedItems();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(Members(stored[0].levelNo), (std::vector<int>{1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(stored[1].itemId, "B");
    EXPECT_EQ(Members(stored[1].chapterNo), std::vector<int>{1});
    EXPECT_EQ(Members(stored[1].levelNo), std::vector<int>{5});

    // A's grid shows its cells; adding chapter 2 level 1 leaves A one level in both chapters.
    inv.PressEquip("A");
    EXPECT_TRUE(cells[0]->IsSelected());
    // Cells run level by level within each chapter, so index 4 is chapter 1 level 5, the one B
    // took.
    EXPECT_FALSE(cells[4]->IsSelected());
    auto on = Chapter(1, {5});
    on.emplace_back(2, 1);
    inv.SaveGrid(on);
    stored = SaveData::LoadEquippedItems();
    EXPECT_EQ(Members(stored[0].chapterNo), (std::vector<int>{1, 2}));
    // Two sets can only say that each level holds in each chapter. Chapter 1 has all levels but 5
    // and chapter 2 has only level 1, so level 1 is what they share and the other ten are dropped.
    EXPECT_EQ(Members(stored[0].levelNo), std::vector<int>{1});

    // Reopened, both background rows keep their mark.
    inv.Open(ItemType::Background);
    // Unlike blades, several backgrounds can be equipped at once, each for its own levels.
    EXPECT_TRUE(inv.scene.InventoryRow("A")->IsEquipped());
    EXPECT_TRUE(inv.scene.InventoryRow("B")->IsEquipped());
}
