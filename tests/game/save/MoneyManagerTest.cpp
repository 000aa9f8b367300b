/*
 * Checks the money balance that lives in memory and is mirrored in the store under the key
 * "Money". Writes pass through memory, log, store and file before the change event is raised,
 * while re-reading the store is silent. The helpers look at the file itself and at the log, and
 * Launch imitates a new run that finds an earlier balance.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Store.h"
#include "game/save/CurrencyManager.h"
#include "support/TestWorld.h"

using game::CurrencyManager;
using testing_support::TestWorld;

namespace {

engine::Store& Store() {
    return engine::Store::Instance();
}

// The balance as it stands in the store's file on disk.
int FlushedMoney() {
    // Reading the file instead of the store shows whether a flush really happened. A missing file,
    // text that does not parse and a missing key all give -1; parsing with exceptions off yields a
    // value that is not an object.
    std::ifstream in(Store().FilePath());
    if (!in) return -1;
    auto j = nlohmann::json::parse(in, nullptr, false);
    return j.is_object() && j.contains("Money") ? j["Money"].get<int>() : -1;
}

struct MoneyTest : ::testing::Test {
    TestWorld tw;
    int raised = 0;
    int subscription = 0;

    void Subscribe() {
        subscription = CurrencyManager::Money().OnMoneyChanged.Subscribe([this] { ++raised; });
    }
    std::vector<std::string> MoneyLines() const {
        std::vector<std::string> out;
        // Searching backwards from position 0 matches the prefix only at the start of a line.
        for (const auto& l : tw.Logs())
            if (l.text.rfind("money left", 0) == 0) {
                EXPECT_EQ(l.level, engine::LogLevel::Info);
                out.push_back(l.text);
            }
        return out;
    }
    // A stored balance from an earlier run.
    void Launch(int stored) {
        // The save has to come before the restart, since unflushed values are lost with the old
        // run.
        Store().SetInt("Money", stored);
        Store().Save();
        tw.Restart();
    }
};

}  // namespace

TEST_F(MoneyTest, EveryWriteSetsMemoryLogsStoresAndFlushesBeforeTheEvent) {
    auto& money = CurrencyManager::Money();
    std::vector<std::string> seen;
    money.OnMoneyChanged.Subscribe([&] {
        // The snapshot is taken inside the handler, so it proves the order: after SetValue(250)
        // the value, the last log line, the stored number and the file already hold 250, and the
        // store has nothing left to flush.
        seen.push_back(std::to_string(money.Value()) + " " + tw.Logs().back().text + " " +
                       std::to_string(Store().GetInt("Money", -1)) + " " + std::to_string(FlushedMoney()) +
                       (Store().Dirty() ? " dirty" : " clean"));
    });
    money.SetValue(250);
    money.SetValue(250);  // unchanged value: every step still runs
    money.SetValue(0);
    EXPECT_EQ(seen, (std::vector<std::string>{"250 money left250 250 250 clean",
                                              "250 money left250 250 250 clean", "0 money left0 0 0 clean"}));
}

TEST_F(MoneyTest, StoredBalanceIsReadOnFirstUse) {
    Launch(1200);
    auto& money = CurrencyManager::Money();
    EXPECT_EQ(money.Value(), 1200);
    money.SetValue(money.Value() + 500);
    EXPECT_EQ(money.Value(), 1700);

    Launch(1200);
    EXPECT_TRUE(CurrencyManager::Money().TryPurchase(1000));
    EXPECT_EQ(CurrencyManager::Money().Value(), 200);
    EXPECT_EQ(FlushedMoney(), 200);
}

TEST_F(MoneyTest, FailedPurchaseChangesNothing) {
    Subscribe();
    EXPECT_FALSE(CurrencyManager::Money().TryPurchase(1));
    EXPECT_FALSE(Store().HasKey("Money"));
    EXPECT_TRUE(MoneyLines().empty());
    EXPECT_EQ(raised, 0);

    CurrencyManager::Money().SetValue(40);
    tw.ClearLogs();
    // With 40 in hand a price of 41 is refused silently and a price of 40 is accepted, so only
    // SetValue and one purchase raise the event, twice in all.
    EXPECT_FALSE(CurrencyManager::Money().TryPurchase(41));
    EXPECT_TRUE(CurrencyManager::Money().TryPurchase(40));
    EXPECT_EQ(MoneyLines(), std::vector<std::string>{"money left0"});
    EXPECT_EQ(raised, 2);
    // A price that only wraps around to a small number is still refused.
    EXPECT_FALSE(CurrencyManager::Money().TryPurchase(INT32_MIN));
    EXPECT_EQ(CurrencyManager::Money().Value(), 0);
}

TEST_F(MoneyTest, FruitsCreditHalfTruncatedTowardZero) {
    Subscribe();
    struct Case {
        int fruits, half, balance;
    };
    // The balance carries over from row to row: 7 / 2 gives 3, 1 / 2 adds 0, -7 / 2 takes 3 away
    // again to reach 0, and 20 / 2 gives 10. A credit of 0 still logs, stores and raises the
    // event.
    const Case cases[] = {{7, 3, 3}, {1, 0, 3}, {0, 0, 3}, {-7, -3, 0}, {20, 10, 10}};
    int expectedRaised = 0;
    for (const auto& c : cases) {
        tw.ClearLogs();
        EXPECT_EQ(CurrencyManager::Money().AddMoneyWithFruits(c.fruits), c.half) << c.fruits;
        EXPECT_EQ(CurrencyManager::Money().Value(), c.balance) << c.fruits;
        EXPECT_EQ(MoneyLines(), std::vector<std::string>{"money left" + std::to_string(c.balance)});
        EXPECT_EQ(FlushedMoney(), c.balance);
        EXPECT_EQ(raised, ++expectedRaised);
    }
}

TEST_F(MoneyTest, ReloadingReadsTheStoreQuietly) {
    Subscribe();
    auto& money = CurrencyManager::Money();
    money.SetValue(10);
    tw.ClearLogs();
    Store().DeleteAll();
    EXPECT_EQ(money.Value(), 10) << "the balance in memory keeps its value until re-read";
    CurrencyManager::UpdateCurrencies();
    EXPECT_EQ(money.Value(), 0);
    Store().SetInt("Money", 33);
    money.LoadMoney();
    EXPECT_EQ(money.Value(), 33);
    EXPECT_TRUE(tw.Logs().empty());
    // Still 1 from SetValue(10): neither UpdateCurrencies nor LoadMoney raises the event.
    EXPECT_EQ(raised, 1);

    money.OnMoneyChanged.Unsubscribe(subscription);
    money.OnMoneyChanged.Unsubscribe(subscription);  // a second time does nothing
    money.SetValue(1);
    EXPECT_EQ(raised, 1);
}
