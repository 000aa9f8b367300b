#pragma once
// The second coin balance, kept under the integer key "Money". Every write of the value logs it,
// stores it, flushes the store and then tells the subscribers.
#include <cstdint>
#include <string_view>

#include "engine/core/Event.h"

namespace game {

class MoneyManager {
  public:
    // Raised after every write of the value.
    engine::Signal<> OnMoneyChanged;
    static constexpr std::string_view PREFS_MONEY_KEY = "Money";

    MoneyManager() = default;
    MoneyManager(const MoneyManager&) = delete;
    MoneyManager& operator=(const MoneyManager&) = delete;

    // The balance in memory (no store access).
    int32_t Value() const { return value; }
    // Memory, log line, store write and flush, event: in that order, also for an unchanged value.
    void SetValue(int32_t v);

    // Re-reads the balance from the store (0 when absent): no log, no write, no event.
    void LoadMoney();
    // Credits half of `fruits` (truncated toward zero) and returns that half.
    int32_t AddMoneyWithFruits(int32_t fruits);
    // Pays `amount` when the balance stays at 0 or more; otherwise changes nothing.
    bool TryPurchase(int32_t amount);

  private:
    void LoadMoneyFromPrefs();
    void WriteMoneyToPrefs();

    int32_t value = 0;
};

}  // namespace game
