// The skin registry and its bootstrap: what is owned and chosen at the start of a run, the
// stored owned set "Accessibles", and the one registration per run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkinScenes.h"
#include "engine/core/Store.h"
#include "game/shop/skins/SkinsManager.h"

using game::SkinsManager;
using skins_test::Entry;
using skins_test::OwnedIds;
using testing_support::TestWorld;

namespace {

engine::Store& Store() {
    return engine::Store::Instance();
}

void Boot(TestWorld& tw, const std::vector<Entry>& grid, const char* stored = nullptr) {
    if (stored) Store().SetString("Accessibles", stored);
    skins_test::SetScenes(tw, grid);
    tw->LoadSceneNow(0);
    tw.Step();
}

int WarningsNaming(const TestWorld& tw, const std::string& piece) {
    int n = 0;
    for (const auto& l : tw.Logs())
        if (l.level == engine::LogLevel::Warning && l.text.find("Accessibles") != std::string::npos &&
            l.text.find("skin " + piece + ",") != std::string::npos)
            ++n;
    return n;
}

}  // namespace

TEST(SkinsManager, OwnedSetAndChoicesAtTheStartOfARun) {
    const std::vector<Entry> noFreeLine = {
        {"LineItem", 100}, {"BombItem", 0, true}, {"LineItem", 200}, {"LogoItem"}, {"LineItem", 300}};
    struct Case {
        const char* what;
        std::vector<Entry> grid;
        const char* stored;
        std::vector<int> owned;
        int line, bomb;
        std::vector<std::string> warned;
    };
    const std::vector<Case> cases = {
        {"no stored set: the free skins and the logo", skins_test::SixSkins(), nullptr, {1, 3, 5}, 1, 3, {}},
        {"stored skins come after, the free line stays chosen",
         skins_test::SixSkins(),
         "4 1 ",
         {1, 3, 5, 4},
         1,
         3,
         {}},
        {"no free line: the first stored one", noFreeLine, "4 2 ", {1, 3, 4, 2}, 4, 1, {}},
        {"blanks, a tab, a word and a signed number",
         skins_test::SixSkins(),
         "  4\tword +2 ",
         {1, 3, 5, 4, 2},
         1,
         3,
         {}},
        {"the same skin twice is owned once", skins_test::SixSkins(), "4 4 ", {1, 3, 5, 4}, 1, 3, {}},
        {"numbers of no skin are warned about and skipped",
         skins_test::SixSkins(),
         "-1 6 4 99999999999 2147483647 ",
         {1, 3, 5, 4},
         1,
         3,
         {"-1", "6", "2147483647"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld tw;
        Boot(tw, c.grid, c.stored);
        EXPECT_EQ(OwnedIds(), c.owned);
        ASSERT_TRUE(SkinsManager::selectedLine);
        ASSERT_TRUE(SkinsManager::selectedBomb);
        EXPECT_EQ(SkinsManager::selectedLine->Id, c.line);
        EXPECT_EQ(SkinsManager::selectedBomb->Id, c.bomb);
        EXPECT_EQ(SkinsManager::slots.size(), c.grid.size());
        for (const auto& piece : c.warned) EXPECT_EQ(WarningsNaming(tw, piece), 1) << piece;
        EXPECT_EQ(tw.ErrorCount(), 0);
        EXPECT_EQ(tw->ActiveSceneName(), "MainMenu");
    }
}

TEST(SkinsManager, RegistersEachGridChildOnceByItsFirstEntryKind) {
    TestWorld tw;
    // A child without an entry is skipped; one carrying a line and a bomb entry counts once, as
    // its bomb; a hidden logo entry counts.
    Boot(tw, {{"LineItem", 0, true}, {""}, {"LineItem+BombItem", 0, true}, {"LogoItem"}});
    ASSERT_EQ(SkinsManager::slots.size(), 3u);
    EXPECT_EQ(SkinsManager::slots[0]->Id, 0);
    EXPECT_EQ(SkinsManager::slots[1]->Id, 2);
    EXPECT_TRUE(std::dynamic_pointer_cast<game::BombSlot>(SkinsManager::slots[1]));
    EXPECT_TRUE(std::dynamic_pointer_cast<game::LogoSlot>(SkinsManager::slots[2]));
    EXPECT_EQ(OwnedIds(), (std::vector<int>{0, 2, 3}));
}

TEST(SkinsManager, BoughtSkinsAreStoredInOrderWithoutFlushing) {
    TestWorld tw;
    Boot(tw, skins_test::SixSkins());
    Store().Save();
    SkinsManager::instance.Reset();
    SkinsManager registry;  // the operations touch only the run's registry
    registry.AddBoughtItem(SkinsManager::slots[4]);
    EXPECT_EQ(Store().GetString("Accessibles"), "1 3 5 4 ");
    EXPECT_TRUE(Store().Dirty());
    registry.AddBoughtItem(SkinsManager::slots[4]);  // the same record: unchanged, rewritten
    EXPECT_EQ(Store().GetString("Accessibles"), "1 3 5 4 ");
    EXPECT_EQ(OwnedIds(), (std::vector<int>{1, 3, 5, 4}));
}

TEST(SkinsManager, DamagedNumbersLeaveTheStoreWhenItIsRewritten) {
    TestWorld tw;
    Boot(tw, skins_test::SixSkins(), "9 4 ");
    EXPECT_EQ(Store().GetString("Accessibles"), "9 4 ");  // read only: kept as it was
    SkinsManager registry;
    registry.AddBoughtItem(SkinsManager::slots[0]);
    EXPECT_EQ(Store().GetString("Accessibles"), "1 3 5 4 0 ");
}

TEST(SkinsSender, RegistersOncePerRunAndLoadsTheMainMenu) {
    TestWorld tw;
    Boot(tw, skins_test::SixSkins());
    EXPECT_EQ(tw->ActiveSceneName(), "MainMenu");
    const auto first = SkinsManager::slots;
    // The boot scene opened again in the same run: nothing registered, nothing loaded.
    tw->LoadSceneNow(0);
    tw.Step(3);
    EXPECT_EQ(tw->ActiveSceneName(), "Boot");
    EXPECT_EQ(SkinsManager::slots, first);
    // A new run registers again.
    tw.Restart();
    EXPECT_FALSE(SkinsManager::isShopLoaded);
    EXPECT_TRUE(SkinsManager::avaliableSlots.Empty());
    Boot(tw, skins_test::SixSkins());
    EXPECT_EQ(tw->ActiveSceneName(), "MainMenu");
    EXPECT_NE(SkinsManager::slots, first);
}

// Without a free line or bomb the bootstrap stops with its message; the Wait of the boot scene
// still takes the player on to the play scene, so the loading picture does not stay.
TEST(SkinsSender, AFailedBootstrapIsLoggedAndTheWaitTakesThePlayerOn) {
    struct Case {
        std::vector<Entry> grid;
        const char* message;
        bool lineChosen;
    };
    const std::vector<Case> cases = {
        {{{"LineItem", 100}, {"BombItem", 0, true}}, "no avaliable lines", false},
        {{{"LineItem", 0, true}, {"BombItem", 100}}, "no avaliable bombs", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        TestWorld tw{{}, 1234, 0.25f};
        Boot(tw, c.grid);
        EXPECT_TRUE(tw.LoggedContaining(c.message, engine::LogLevel::Error));
        EXPECT_EQ(tw->ActiveSceneName(), "Boot");
        EXPECT_TRUE(SkinsManager::isShopLoaded);
        EXPECT_EQ(static_cast<bool>(SkinsManager::selectedLine), c.lineChosen);
        EXPECT_FALSE(SkinsManager::selectedBomb);
        tw.StepSeconds(11.5);
        EXPECT_EQ(tw->ActiveSceneName(), "Boot");
        tw.StepSeconds(1);
        EXPECT_EQ(tw->ActiveSceneName(), "Classique");
    }
}
