#include "game/save/MoneyManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Store.h"

namespace game {

namespace {
// Balances wrap around in 32 bits.
int32_t Wrap(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}
}  // namespace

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
    int32_t half = fruits / 2;
    SetValue(Wrap(int64_t{value} + half));
    return half;
}

bool MoneyManager::TryPurchase(int32_t amount) {
    int32_t rest = Wrap(int64_t{value} - amount);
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
