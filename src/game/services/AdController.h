#pragma once
// The game's one advertising controller, kept across scene loads and published in Instance:
// it initialises the ads, keeps one rewarded and one interstitial advertisement loaded, shows a
// rewarded advertisement for a caller (whose action runs only when the view was watched to the
// end), shows and hides the banner for scene buttons, and hides the watch-ad offer, its own
// first child.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/scene/Registry.h"
#include "engine/services/Ads.h"

namespace game {

class AdController : public engine::Component,
                     public engine::AdsInitializationListener,
                     public engine::AdsLoadListener,
                     public engine::AdsShowListener {
  public:
    static inline engine::Ref<AdController> Instance;

    // A rewarded advertisement is loaded and not yet started.
    bool rewardIsReady = false;

    // Runs `onComplete` when the view is watched to the end; a later call replaces it.
    void ShowRewardedAd(std::function<void()> onComplete);
    void ShowInterstitialAd(std::function<void(bool)> onComplete);
    bool IsInterstitialReady() const { return _isInterstitialReady; }
    // Shows the banner now and again a second later.
    void ShowBannerAd();
    void ShowBannerAfterSmallInterval();
    void HideBannerAd();
    // With false, hides the watch-ad offer.
    void ToggleChoiceAd(bool show);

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
    ENGINE_REFLECT_FRIEND(AdController);

    void InitializeAds();
    void LoadInterstitial();
    void LoadRewarded();
    // The reload rows of a failed load, a failed show and a started show.
    void Reload(const std::string& placementId);

    bool _testMode = true;
    std::string _androidGameId;
    std::string _androidAdUnitId_Banner = "Banner_Android";
    std::string _androidAdUnitId_Interstitial = "Interstitial_Android";
    std::string _androidAdUnitId_Rewarded = "Rewarded_Android";
    std::string _gameId;
    std::string _adUnitId_Banner;
    std::string _adUnitId_Interstitial;
    std::string _adUnitId_Rewarded;
    bool _isInterstitialReady = false;
    std::function<void(bool)> _onCompleteInterstitial;
    std::function<void()> _onCompleteRewarded;
};

}  // namespace game
