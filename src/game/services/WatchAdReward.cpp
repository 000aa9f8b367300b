/*
 * Counts rewarded views in the player record and turns a full set into coins, experience or
 * points. WatchAd asks the advertising controller for a view and hands it a callback; the callback
 * runs CountWatchedAd, which raises the stored counter, pays at the target and refreshes the
 * shop's labels. The button's caption comes from the same counter, read when the button is
 * enabled.
 */
#include "game/services/WatchAdReward.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "game/save/SaveData.h"
#include "game/services/AdController.h"
#include "game/shop/PersistentContainer.h"
#include "game/shop/ShopController.h"

namespace game {

ENGINE_REGISTER_COMPONENT(WatchAdReward) {
    t.Field("rewardType", &WatchAdReward::rewardType);
    t.Field("rewardAmount", &WatchAdReward::rewardAmount);
    t.Field("watchAdAmount", &WatchAdReward::watchAdAmount);
    t.Field("watchAdText", &WatchAdReward::watchAdText);
    t.Action("WatchAd", &WatchAdReward::WatchAd);
}

namespace {

int32_t Counter(RewardType type) {
    switch (type) {
        case RewardType::Coin: return SaveData::SavedWatchAdCoin();
        case RewardType::Xp: return SaveData::SavedWatchAdXp();
        case RewardType::Point: return SaveData::SavedWatchAdPoint();
    }
    // Reached only with a value outside the three enumerators, where the function would otherwise
    // end without a result.
    throw std::out_of_range("reward type " + std::to_string(static_cast<int>(type)) + " is not Coin, Xp or Point");
}

void SetCounter(RewardType type, int32_t v) {
    switch (type) {
        case RewardType::Coin: SaveData::SetSavedWatchAdCoin(v); return;
        case RewardType::Xp: SaveData::SetSavedWatchAdXp(v); return;
        case RewardType::Point: SaveData::SetSavedWatchAdPoint(v); return;
    }
    throw std::out_of_range("reward type " + std::to_string(static_cast<int>(type)) + " is not Coin, Xp or Point");
}

// Needs no throw of its own: CountWatchedAd has already passed the type through Counter, which
// rejects an unknown one.
void AddToBalance(RewardType type, int32_t amount) {
    switch (type) {
        case RewardType::Coin: SaveData::SetSavedCoin(engine::WrappingAdd(SaveData::SavedCoin(), amount)); return;
        case RewardType::Xp: SaveData::SetSavedXp(engine::WrappingAdd(SaveData::SavedXp(), amount)); return;
        case RewardType::Point: SaveData::SetSavedPoints(engine::WrappingAdd(SaveData::SavedPoints(), amount)); return;
    }
}

}  // namespace

void WatchAdReward::OnEnable() {
    std::string caption = GetPriceTextInCaseOfAdvertisement();
    if (watchAdText) watchAdText->SetText(std::move(caption));
}

std::string WatchAdReward::GetPriceTextInCaseOfAdvertisement() const {
    // With watchAdAmount 3 and one view counted, needed is 2 and the caption shows "2x"; after the
    // second view it is 1, so the plain caption returns. Zero or less gives the plain caption too.
    int32_t needed = watchAdAmount - Counter(rewardType);
    if (needed < 2) return "Watch Ad";
    return fmt::format("watch <color=red>{0}x</color>", needed);
}

void WatchAdReward::WatchAd() {
    AdController* ads = AdController::Instance.Get();
    if (!ads) {
        engine::Log::Error("WatchAdReward on " + GetEntity().Path() + ": there is no advertising controller");
        return;
    }
    // Comes before the readiness check, so it happens even when no advertisement can be shown.
    ads->ToggleChoiceAd(false);
    if (!ads->rewardIsReady) {
        engine::Log::Info("Ad is not ready");
        return;
    }
    // The callback copies the three settings instead of capturing this, so the view is counted
    // with the values the button had when pressed.
    ads->ShowRewardedAd([type = rewardType, amount = rewardAmount, needed = watchAdAmount] {
        CountWatchedAd(type, amount, needed);
    });
}

void WatchAdReward::OnAdWatched() { CountWatchedAd(rewardType, rewardAmount, watchAdAmount); }

void WatchAdReward::CountWatchedAd(RewardType type, int32_t rewardAmount, int32_t watchAdAmount) {
    SetCounter(type, Counter(type) + 1);
    // With a target of 3, the first two views stop here and the third pays. Buttons of one kind
    // may have different targets: a stored 4 becomes 5, which also pays on a button that needs 2.
    if (Counter(type) < watchAdAmount) return;
    // Back to zero, not down by the target, so views beyond it are dropped and one call pays at
    // most once.
    SetCounter(type, 0);
    AddToBalance(type, rewardAmount);
    // The offer opens over the kept shop, which shows the new balance once the view is over.
    if (PersistentContainer::Instance)
        if (ShopController* shop = PersistentContainer::Instance->shopController.Get()) shop->UpdateUiText();
}

}  // namespace game
