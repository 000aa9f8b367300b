/*
 * Checks how a level puts on the equipped items. Chapter, level and equipped list are saved before
 * the scene loads; on the first frame LevelDetails looks the items up in the catalogue and sets
 * the blade line's gradient, the avatar and the background. Items equipped later through the
 * inventory reach a running level without a further frame. The last test covers the persistent
 * shop container, which a level must still find after a second copy was loaded beside it.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Widgets.h"
#include "game/save/SaveData.h"
#include "game/shop/EquipItemData.h"
#include "game/shop/LevelDetails.h"
#include "game/shop/SelectableData.h"
#include "game/shop/ShopScene.h"
#include "support/TestWorld.h"

using namespace game;
using engine::Entity;
using engine::Ref;
using shop_test::MakeItem;
using shop_test::ShopScene;
using testing_support::TestWorld;

namespace {

constexpr int kGameCoin = 0;

// The same key at both ends makes the gradient one colour throughout, so two of them are equal
// only if their colours are.
engine::Gradient Solid(engine::Color c) {
    engine::Gradient g;
    g.colorKeys = {{c, 0}, {c, 1}};
    g.alphaKeys = {{1, 0}, {1, 1}};
    return g;
}

// Each call makes a new sprite, and the tests compare sprite pointers, so a match means the very
// same picture and not just equal pixels.
std::shared_ptr<engine::Sprite> Picture(uint32_t rgba) {
    return engine::Sprite::FromPixels(1, 1, {rgba});
}

// The level's half of the scene. ownAvatar and ownGradient are what it wears before anything is
// applied, kept here so tests can tell an untouched level from a changed one.
struct Level {
    Ref<LevelDetails> details;
    Ref<engine::Image> avatar, background;
    Ref<engine::LineRenderer> line;
    std::shared_ptr<engine::Sprite> ownAvatar = Picture(0x808080FF);
    engine::Gradient ownGradient = Solid({1, 1, 1, 1});

    void Build(engine::World& w, const std::shared_ptr<ItemCatalog>& catalog) {
        auto& lineRenderer = w.CreateEntity("Line").AddComponent<engine::LineRenderer>();
        lineRenderer.colorGradient = ownGradient;
        Entity& avatarEntity = w.CreateEntity("Avatar");
        avatarEntity.AddComponent<engine::UiRect>();
        auto& avatarImage = avatarEntity.AddComponent<engine::Image>();
        avatarImage.sprite = ownAvatar;
        Entity& backgroundEntity = w.CreateEntity("LevelBackground");
        backgroundEntity.AddComponent<engine::UiRect>();
        auto& backgroundImage = backgroundEntity.AddComponent<engine::Image>();
        backgroundImage.SetEnabled(false);  // as the level scenes hold it: nothing drawn yet
        auto& d = w.CreateEntity("LevelDetails").AddComponent<LevelDetails>();
        d.avatarImg = &avatarImage;
        d.backgroundSprite = &backgroundImage;
        d.bladeLine = &lineRenderer;
        d.itemCatalog = catalog;
        details = &d;
        avatar = &avatarImage;
        background = &backgroundImage;
        line = &lineRenderer;
    }
};

// Builds a level and the shop in one scene but steps no frame, so a test can still look at the
// state before the first one.
struct LevelWithShop {
    TestWorld tw;
    ShopScene shop;
    Level level;

    LevelWithShop(int chapter, int levelNo, const std::vector<SelectableItem>& equipped) {
        shop.catalog->totalChapters = 3;
        shop.catalog->totalLevelsPerChapter = 12;
        shop.catalog->items = {
            MakeItem("X", ItemType::Blade, kGameCoin), MakeItem("Y", ItemType::Blade, kGameCoin),
            MakeItem("Ninja", ItemType::Avatar, kGameCoin), MakeItem("A", ItemType::Background, kGameCoin),
            MakeItem("B", ItemType::Background, kGameCoin)};
        auto& items = shop.catalog->items;
        // Each item gets a look of its own, so a wrong pick shows up. The indexes follow the list
        // above: X, Y, Ninja, A, B.
        items[0].rewardBladeColor = Solid({1, 0, 0, 1});
        items[1].rewardBladeColor = Solid({0, 0, 1, 1});
        items[2].itemSprite = Picture(0x00FF00FF);
        items[3].itemSprite = Picture(0xFFFF00FF);
        items[4].itemSprite = Picture(0x00FFFFFF);
        for (const char* id : {"X", "Y", "Ninja", "A", "B"}) SaveData::SaveNewItemAsBought(id);
        // Saved before the load, so the level finds its chapter, number and equipped items on its
        // first frame.
        SaveData::SetSavedCurrentChapter(chapter);
        SaveData::SetSavedCurrentLevel(levelNo);
        SaveData::SaveItemsAsEquipped(equipped);
        // The level shares the shop's catalogue, which makes CatalogItem comparable with what
        // LevelDetails applies.
        tw.LoadCodeScene("Level", [&](engine::World& w) {
            shop.Build(w);
            level.Build(w, shop.catalog);
        });
    }
    const Item& CatalogItem(size_t i) const { return shop.catalog->items[i]; }
};

// Makes a stored entry as the inventory would. Without chapters it stands for a blade or avatar
// and isn't selectable; with them it is a background for each listed level in each listed chapter,
// so Entry("A", {1, 2}, {3}) covers level 3 of chapters 1 and 2.
SelectableItem Entry(std::string id, std::initializer_list<int> chapters = {},
                     std::initializer_list<int> levels = {}) {
    SelectableItem e;
    e.itemId = std::move(id);
    for (int c : chapters) e.chapterNo.Add(c);
    for (int l : levels) e.levelNo.Add(l);
    e.isEquipped = true;
    e.isSelectable = chapters.size() > 0;
    return e;
}

}  // namespace

TEST(LevelDetailsTest, NothingEquippedLeavesTheLevelAsItIs) {
    LevelWithShop s(2, 3, {});
    s.tw.Step();
    EXPECT_EQ(s.level.line->colorGradient, s.level.ownGradient);
    EXPECT_EQ(s.level.avatar->sprite, s.level.ownAvatar);
    // The image starts disabled, and with no background for this level it must stay so.
    EXPECT_FALSE(s.level.background->Enabled());
    EXPECT_EQ(s.level.background->sprite, nullptr);
}

TEST(LevelDetailsTest, TheFirstFrameShowsTheEquippedBladeAvatarAndTheLevelsBackground) {
    // Two backgrounds hold chapter 2 level 3: the first in the catalogue shows.
    const std::vector<SelectableItem> equipped = {Entry("X"), Entry("Ninja"), Entry("B", {2}, {3}),
                                                  Entry("A", {1, 2}, {3})};
    {
        LevelWithShop s(2, 3, equipped);
        EXPECT_EQ(s.level.line->colorGradient, s.level.ownGradient);  // not before the first frame
        s.tw.Step();
        EXPECT_EQ(s.level.line->colorGradient, s.CatalogItem(0).rewardBladeColor);
        EXPECT_EQ(s.level.avatar->sprite, s.CatalogItem(2).itemSprite);
        EXPECT_TRUE(s.level.background->Enabled());
        // B comes first in the equipped list, but A stands at index 3 of the catalogue and B at 4,
        // so catalogue order decides.
        EXPECT_EQ(s.level.background->sprite, s.CatalogItem(3).itemSprite);
    }
    {
        LevelWithShop s(2, 4, equipped);
        s.tw.Step();
        // Both backgrounds hold only level 3, so level 4 shows none, while the avatar isn't tied
        // to a level and still applies.
        EXPECT_FALSE(s.level.background->Enabled());
        EXPECT_EQ(s.level.avatar->sprite, s.CatalogItem(2).itemSprite);
    }
}

TEST(LevelDetailsTest, EquippingFromInsideTheLevelShowsAtOnceWhileTimeIsFrozen) {
    LevelWithShop s(1, 1, {Entry("X"), Entry("A", {1}, {1})});
    s.tw.Step();
    s.level.details->OpenInventory();
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(s.shop.inventoryPanel->ActiveSelf());
    s.shop.InventoryRow("Y")->equipButton->Click();
    // No Step lies between click and check, so the new gradient has to be set during the click
    // itself.
    EXPECT_EQ(s.level.line->colorGradient, s.CatalogItem(1).rewardBladeColor);
    // Equipping leaves the game frozen; time runs again only once the inventory is closed.
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);

    // The level's background taken away: the level keeps the picture until it loads again.
    s.shop.inventory->SetItemTab(ItemType::Background);
    s.shop.inventory->OpenInventory();
    s.tw.Step();
    s.shop.InventoryRow("A")->equipButton->Click();
    // With each toggle off, the save leaves A without any level.
    for (const auto& cell : s.shop.inventory->Cells()) cell->toggle->SetIsOn(false);
    s.shop.inventory->SaveChangesForSelectable();
    EXPECT_EQ(s.level.background->sprite, s.CatalogItem(3).itemSprite);
    s.shop.inventory->CloseInventory();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

    s.level.details->OpenShop();
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(s.shop.shopPanel->ActiveSelf());
}

TEST(LevelDetailsTest, TheContainerSurvivesLoadsAndLaterCopiesDestroyThemselves) {
    TestWorld tw;
    ShopScene first, second;
    tw.LoadCodeScene("Boot", [&](engine::World& w) { first.Build(w); });
    tw.Step();
    // The rest of the test only makes sense if the first container is the one in charge, hence
    // ASSERT.
    ASSERT_EQ(PersistentContainer::Instance, first.container);
    Level level;
    tw.LoadCodeScene("Level", [&](engine::World& w) {
        second.Build(w);
        level.Build(w, first.catalog);
    });
    tw.Step();
    EXPECT_TRUE(first.container);
    EXPECT_TRUE(first.container->GetEntity().IsKeptAcrossLoads());
    EXPECT_FALSE(second.container);
    // The shop component goes together with the copy that held it.
    EXPECT_FALSE(second.shop);
    EXPECT_EQ(PersistentContainer::Instance, first.container);
    // The level was built beside the second copy, yet its button must open the panel of the first,
    // the container that survived.
    level.details->OpenShop();
    EXPECT_TRUE(first.shopPanel->ActiveSelf());
    EXPECT_EQ(tw.ErrorCount(), 0);
}
