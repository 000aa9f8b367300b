/*
 * Puts the coins and experience from SaveData on two labels, once at start and again after each
 * OnMoneyChanged. The event only says when to redraw: the numbers come from SaveData, not from the
 * balance that raised it.
 */
#include "game/save/MoneyText.h"

#include <string>

#include "engine/scene/Registry.h"
#include "game/save/BalanceBar.h"
#include "game/save/CurrencyManager.h"
#include "game/save/SaveData.h"

namespace game {

ENGINE_REGISTER_COMPONENT(MoneyText) {
    t.Field("coinText", &MoneyText::coinText);
    t.Field("xpText", &MoneyText::xpText);
    t.Action("UpdateText", &MoneyText::UpdateText);
}

void MoneyText::Start() {
    engine::Ref<MoneyText> self(this);
    // The subscription reports later writes only, so Start also calls UpdateText itself for the
    // first display.
    subscription_ = CurrencyManager::Money().OnMoneyChanged.Subscribe([self] {
        if (self) self->UpdateText();
    });
    UpdateText();
}

void MoneyText::OnDestroy() {
    // Destroyed before its first frame: it never subscribed.
    if (subscription_ == 0) return;
    CurrencyManager::Money().OnMoneyChanged.Unsubscribe(subscription_);
    subscription_ = 0;
}

void MoneyText::UpdateText() {
    balance_bar::Show(*this, "MoneyText", "coinText", coinText, " " + std::to_string(SaveData::SavedCoin()));
    balance_bar::Show(*this, "MoneyText", "xpText", xpText, " " + std::to_string(SaveData::SavedXp()));
}

}  // namespace game
