#include "game/save/CurrencyManager.h"

#include <memory>

#include "engine/core/World.h"

namespace game {

namespace {

std::unique_ptr<MoneyManager>& Shared() {
    static std::unique_ptr<MoneyManager> money;
    return money;
}

// A new run starts without a balance; the next use reads it from the store again.
const bool reset = (engine::RegisterRunReset([] { Shared().reset(); }), true);

}  // namespace

MoneyManager& CurrencyManager::Money() {
    auto& money = Shared();
    if (!money) {
        money = std::make_unique<MoneyManager>();
        money->LoadMoney();
    }
    return *money;
}

void CurrencyManager::UpdateCurrencies() {
    Money().LoadMoney();
}

}  // namespace game
