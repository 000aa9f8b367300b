// The skin inventory: its cells and marking, the level panel's per-scene choices and the
// background-and-logo applier of the scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkinScenes.h"
#include "engine/core/Store.h"
#include "engine/render/SpriteRenderer.h"
#include "game/shop/skins/BackNLogoManager.h"
#include "game/shop/skins/InventoryItem.h"
#include "game/shop/skins/InventoryManager.h"
#include "game/shop/skins/InvertoryLoader.h"
#include "game/shop/skins/LevelSelectButton.h"
#include "game/shop/skins/LevelSelecterPanel.h"

using game::InventoryItem;
using game::InventoryManager;
using game::SkinsManager;
using skins_test::Entry;
using testing_support::SetFields;
using testing_support::TestWorld;

namespace {

// Marking compares a cell's colour with this value exactly, so it must equal the grey the
// inventory paints on a chosen line or bomb.
const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};

// 0 line (free), 1 line, 2 bomb (free), 3 bomb, 4 background (free), 5 background (free), 6 logo.
std::vector<Entry> Grid() {
    // An entry's position here is its Id in the tests, so inserting one in the middle would shift
    // every expected marking.
    return {{"LineItem", 0, true}, {"LineItem", 100},           {"BombItem", 0, true},
            {"BombItem", 100},     {"BackgroundItem", 0, true}, {"BackgroundItem", 0, true},
            {"LogoItem"}};
}

// The title and picture are created under the new cell and wired to its own item, so each copy
// writes to its own children.
const engine::CodeTemplate kCell("Cell", [](engine::World& w, engine::Entity* parent) -> engine::Entity& {
    engine::Entity& cell = w.CreateEntity("Cell", parent);
    auto& item = cell.AddComponent<InventoryItem>();
    item.titleText = &w.CreateEntity("Title", &cell).AddComponent<engine::Text>();
    item.imageField = &w.CreateEntity("Picture", &cell).AddComponent<engine::Image>();
    return cell;
});
const engine::CodeTemplate kAvatar("Avatar", [](engine::World& w, engine::Entity* parent) -> engine::Entity& {
    return w.CreateEntity("Avatar", parent);
});

// The settings scene: the inventory, its avatar loader and the level panel with three buttons;
// the menu scene: a world background and a logo with the applier.
struct Inventory {
    TestWorld tw{{}, 1234, 0.25f};

    // The stored text lists owned Ids, each followed by a space, so the default adds 3 and 1 to
    // the skins that need no purchase. It has to be written before the first scene loads. The
    // build list gets two level names that differ only in letter case, which the test of the
    // choices per scene relies on.
    explicit Inventory(const char* stored = "3 1 ") {
        engine::Store::Instance().SetString("Accessibles", stored);
        skins_test::SetScenes(tw, Grid(), [](engine::World& w) { Applier(w); });
        auto list = tw->BuildList();
        list.push_back({"SettingsMenu", std::make_shared<engine::CodeScene>(Settings)});
        list.push_back({"Level1-1", std::make_shared<engine::CodeScene>(Applier)});
        list.push_back({"level1-1", std::make_shared<engine::CodeScene>(Applier)});
        tw->SetBuildList(list);
        tw->LoadSceneNow(0);
        tw.Step();
        Open("SettingsMenu");
    }
    // The order matters: the grid and the panel must exist before the inventory and the loader are
    // given references to them. The panel is hidden only after its buttons are built.
    static void Settings(engine::World& w) {
        w.CreateEntity("Grid");
        engine::Entity& panel = w.CreateEntity("LevelPanel");
        auto& selecter = panel.AddComponent<game::LevelSelecterPanel>();
        for (const char* scene : {"MainMenu", "Level1-1", "Classique"}) {
            auto& button = w.CreateEntity(scene, &panel).AddComponent<game::LevelSelectButton>();
            button.sceneName = scene;
            button.panel = &selecter;
        }
        panel.SetActive(false);
        auto& inventory = w.CreateEntity("Inventory").AddComponent<InventoryManager>();
        inventory.inventoryGrid = w.FindByPath("Grid");
        inventory.panel = &selecter;
        // The template is a static object, so the pointer gets a deleter that does nothing. The
        // default one would try to delete memory that was never allocated.
        inventory.slotTemplate =
            std::shared_ptr<const engine::Template>(&kCell, [](const engine::Template*) {});
        auto& loader = w.CreateEntity("Loader").AddComponent<game::InvertoryLoader>();
        loader.items = {std::shared_ptr<const engine::Template>(&kAvatar, [](const engine::Template*) {})};
        loader.inventoryGrid = w.FindByPath("Grid");
    }
    // Background and logo start with plain pictures, so a skin found on them later was put there
    // by the applier. The position and drawn size are set to distinct values so that a test can
    // see them survive the change of sprite.
    static void Applier(engine::World& w) {
        engine::Entity& bg = w.CreateEntity("Background");
        bg.GetTransform().SetPosition({1, 2, 5});
        auto& renderer = bg.AddComponent<engine::SpriteRenderer>();
        renderer.sprite = skins_test::Picture(0x000000FF);
        renderer.drawnSize = {17.8f, 10};
        auto& logo = w.CreateEntity("Logo").AddComponent<engine::Image>();
        logo.sprite = skins_test::Picture(0x000000FF);
        auto& applier = w.CreateEntity("BackNLogo").AddComponent<game::BackNLogoManager>();
        applier.backgroundImage = &renderer;
        applier.logo = &logo;
    }
    // The load is followed by two frames before the name is checked. A failed check ends only this
    // helper, and the calling test goes on.
    void Open(const std::string& scene) {
        tw->LoadScene(scene);
        tw.Step(2);
        ASSERT_EQ(tw->ActiveSceneName(), scene);
    }
    // Reads the cells through the manager's static instance, so the settings scene must be the
    // open one.
    std::vector<InventoryItem*> Cells() {
        std::vector<InventoryItem*> out;
        for (auto& c : InventoryManager::instance->slots) out.push_back(c.Get());
        return out;
    }
    // The cells' Ids, a star after each grey one.
    std::string Marking() {
        std::string out;
        for (auto* c : Cells())
            out += std::to_string(c->slot->Id) + (c->imageField->color == kGrey ? "* " : " ");
        return out;
    }
    // The cell is found by Id, since the order of the cells differs from the order of the Ids. The
    // action is called by name, and the comma with void() lets the call and the return share one
    // statement.
    void Tap(int id) {
        for (auto* c : Cells())
            if (c->slot->Id == id) return engine::Registry::CallAction(*c, "SelectItem"), void();
        ADD_FAILURE() << "no cell " << id;
    }
    // Finds the button by its path and calls its action even while the panel is hidden, so a test
    // can press without opening the panel first.
    void Press(const char* scene) {
        engine::Registry::CallAction(
            *tw->FindByPath(std::string("LevelPanel/") + scene)->GetComponent<game::LevelSelectButton>(),
            "OnClick");
    }
    bool PanelShown() { return tw->FindByPath("LevelPanel")->ActiveSelf(); }
    engine::Sprite* ShownBackground() {
        return tw->FindByPath("Background")->GetComponent<engine::SpriteRenderer>()->sprite.get();
    }
    engine::Sprite* ShownLogo() {
        return tw->FindByPath("Logo")->GetComponent<engine::Image>()->sprite.get();
    }
    // The Id doubles as the index into the slots. The tests compare sprite pointers, so a match
    // means the very same picture object.
    engine::Sprite* Skin(int id) { return SkinsManager::slots[static_cast<size_t>(id)]->ItemLogo.get(); }
};

}  // namespace

TEST(SkinInventory, OneCellPerOwnedSkinWithTheChosenLineAndBombMarked) {
    Inventory inv;
    EXPECT_EQ(inv.Marking(), "0* 2* 4 5 6 3 1 ");
    EXPECT_EQ(inv.Cells()[0]->titleText->GetText(), skins_test::Title(0));
    EXPECT_EQ(inv.Cells()[0]->imageField->sprite.get(), inv.Skin(0));
    // The avatar entry comes after the cells.
    auto* grid = inv.tw->FindByPath("Grid");
    // Seven cells and the one avatar entry make eight children.
    ASSERT_EQ(grid->ChildCount(), 8u);
    EXPECT_EQ(grid->Child(7)->Name(), "Avatar");

    inv.Tap(1);  // another line: it turns grey, the previous line white, the bomb stays
    EXPECT_EQ(inv.Marking(), "0 2* 4 5 6 3 1* ");
    inv.Tap(3);
    EXPECT_EQ(inv.Marking(), "0 2 4 5 6 3* 1* ");
    EXPECT_EQ(SkinsManager::selectedLine->Id, 1);
    EXPECT_EQ(SkinsManager::selectedBomb->Id, 3);
    inv.Tap(4);  // a background opens the level panel; the marking is unchanged
    EXPECT_TRUE(inv.PanelShown());
    EXPECT_EQ(inv.Marking(), "0 2 4 5 6 3* 1* ");
}

// Tapping a background or logo makes it the waiting skin, and pressing a level button files it
// under that scene name. Backgrounds and logos are kept in separate maps, so Level1-1 ends with
// background 5 and logo 6, and MainMenu with background 4 alone.
TEST(SkinInventory, ChoicesPerSceneNameApplyOnTheScenesNextLoadForTheRunOnly) {
    Inventory inv;
    inv.Tap(4);
    inv.Press("Level1-1");
    EXPECT_FALSE(inv.PanelShown());
    inv.Tap(5);  // a second background for the same name replaces the first
    inv.Press("Level1-1");
    inv.Tap(6);  // a logo for the same name is kept beside it
    inv.Press("Level1-1");
    inv.Tap(4);
    inv.Press("MainMenu");
    EXPECT_EQ(SkinsManager::selectedBackgrounds.size(), 2u);
    EXPECT_EQ(SkinsManager::selectedLogos.size(), 1u);
    // Nothing was tapped since the MainMenu press, so this files background 4 a second time, under
    // a third name.
    inv.Press("Classique");  // the waiting skin stays after the panel closes
    EXPECT_EQ(SkinsManager::selectedBackgrounds.count("Classique"), 1u);

    inv.Open("Level1-1");
    EXPECT_EQ(inv.ShownBackground(), inv.Skin(5));
    EXPECT_EQ(inv.ShownLogo(), inv.Skin(6));
    auto* bg = inv.tw->FindByPath("Background");
    // Only the picture changes: the place and the drawn size are still those set in Applier.
    EXPECT_EQ(bg->GetTransform().Position(), engine::Vec3(1, 2, 5));
    EXPECT_EQ(bg->GetComponent<engine::SpriteRenderer>()->DrawnSize(), engine::Vec2(17.8f, 10));
    inv.Open("level1-1");  // another letter case is another name
    EXPECT_NE(inv.ShownBackground(), inv.Skin(5));
    EXPECT_NE(inv.ShownLogo(), inv.Skin(6));
    inv.Open("MainMenu");
    EXPECT_EQ(inv.ShownBackground(), inv.Skin(4));
    EXPECT_NE(inv.ShownLogo(), inv.Skin(6));

    // A new run has no choice left.
    inv.tw.Restart();
    // The choices live in static maps and not in the store, so a restart has to leave them empty.
    EXPECT_TRUE(SkinsManager::selectedBackgrounds.empty());
    EXPECT_TRUE(SkinsManager::selectedLogos.empty());
}

TEST(SkinInventory, ALevelButtonWithNoWaitingSkinOnlyCloses) {
    Inventory inv;
    // The panel is shown by hand, because opening it with a tap would also leave a skin waiting.
    inv.tw->FindByPath("LevelPanel")->SetActive(true);
    inv.Press("Level1-1");
    EXPECT_FALSE(inv.PanelShown());
    EXPECT_TRUE(SkinsManager::selectedBackgrounds.empty());
    EXPECT_TRUE(SkinsManager::selectedLogos.empty());
}
