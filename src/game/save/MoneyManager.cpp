/*
 * Holds a coin balance and mirrors it in the store. Gains and purchases go through SetValue, which
 * saves before it raises OnMoneyChanged; loading sets the value without raising it.
 */
#include "game/save/MoneyManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Store.h"

namespace game {

void MoneyManager::SetValue(int32_t v) {
    value = v;
    engine::Log::Info("money left" + std::to_string(v));
    WriteMoneyToPrefs();
    if (OnMoneyChanged.HasSubscribers()) OnMoneyChanged.Raise();
}

void MoneyManager::LoadMoney() {
    LoadMoneyFromPrefs();
}

int32_t MoneyManager::AddMoneyWithFruits(int32_t fruits) {
    // Whole division drops the odd fruit: 7 fruits add 3 coins.
    int32_t half = fruits / 2;
    SetValue(engine::WrappingAdd(value, half));
    return half;
}

bool MoneyManager::TryPurchase(int32_t amount) {
    int32_t rest = engine::WrappingSubtract(value, amount);
    // Spending the exact balance is allowed, as it leaves 0.
    if (rest < 0) return false;
    SetValue(rest);
    return true;
}

void MoneyManager::LoadMoneyFromPrefs() {
    value = engine::Store::Instance().GetInt(PREFS_MONEY_KEY, 0);
}

void MoneyManager::WriteMoneyToPrefs() {
    auto& store = engine::Store::Instance();
    store.SetInt(PREFS_MONEY_KEY, value);
    store.Save();
}

}  // namespace game
