#pragma once
// A reward button: the player watches a rewarded advertisement and, once the views of its kind
// reach watchAdAmount, the button's balance gets rewardAmount and the count starts again. The
// three counters are in the player record, shared by every button of their kind.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Text.h"

namespace game {

enum class RewardType { Coin = 0, Xp = 1, Point = 2 };

class WatchAdReward : public engine::Component {
  public:
    // Bound to the button.
    void WatchAd();
    // The completion action of a watched view.
    void OnAdWatched();
    // Counts a watched view for `type` and pays at the `watchAdAmount`-th; needs nothing of the
    // button, so a view that ends after its scene is gone still pays.
    static void CountWatchedAd(RewardType type, int32_t rewardAmount, int32_t watchAdAmount);

    void OnEnable() override;

  private:
    ENGINE_REFLECT_FRIEND(WatchAdReward);
    std::string GetPriceTextInCaseOfAdvertisement() const;

    RewardType rewardType = RewardType::Coin;
    int32_t rewardAmount = 0;
    int32_t watchAdAmount = 1;
    engine::Ref<engine::Text> watchAdText;
};

}  // namespace game
