#pragma once
// The one second-coin balance of the run, shared by every scene. It is made, and read from the
// store, the first time it is asked for.
#include "game/save/MoneyManager.h"

namespace game {

class CurrencyManager {
  public:
    CurrencyManager() = delete;

    static MoneyManager& Money();
    // Re-reads the stored balance (the play controllers call it when they wake).
    static void UpdateCurrencies();
};

}  // namespace game
