#pragma once
// A simpler second ads component for scene buttons: it initialises the ads when asked, shows
// every advertisement as soon as it is loaded, and shows a rewarded one on every fifth showAd.
// Nothing in the game's code refers to it.
#include <string>

#include "engine/core/Component.h"
#include "engine/scene/Registry.h"
#include "engine/services/Ads.h"

namespace game {

class AdsInitializer : public engine::Component,
                       public engine::AdsInitializationListener,
                       public engine::AdsLoadListener,
                       public engine::AdsShowListener {
  public:
    static inline engine::Ref<AdsInitializer> instance;
    static constexpr const char* kInterstitial = "Interstitial_Android";
    static constexpr const char* kRewarded = "Rewarded_Android";
    static constexpr const char* kAdCountKey = "Adcount";

    void InitializeAds();
    void LoadInterstitialAd();
    void LoadRewardedAd();
    void showAd();

    void Awake() override;

    void OnInitializationComplete() override;
    void OnInitializationFailed(engine::AdsInitializationError error, const std::string& message) override;
    void OnAdLoaded(const std::string& placementId) override;
    void OnAdFailedToLoad(const std::string& placementId, engine::AdsLoadError error,
                          const std::string& message) override;
    void OnAdShowFailure(const std::string& placementId, engine::AdsShowError error,
                         const std::string& message) override;
    void OnAdShowStart(const std::string& placementId) override;
    void OnAdShowClick(const std::string& placementId) override;
    void OnAdShowComplete(const std::string& placementId, engine::AdsShowCompletionState state) override;

  private:
    ENGINE_REFLECT_FRIEND(AdsInitializer);
    std::string gameId;
    std::string androidGameId;
    std::string iOSGameId;
    bool testMode = true;
};

}  // namespace game
