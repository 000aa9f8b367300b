/*
 * Drives the advertising service through its listener callbacks. Awake leads to initialization,
 * and once that succeeds the banner is placed and both full-screen placements are requested;
 * OnAdLoaded then marks each as ready. A caller leaves an action with its show request, and
 * OnAdShowComplete runs it. The callbacks tell the two placements apart by comparing the reported
 * id with the working ids, so InitializeAds has to run before a load or show.
 */
#include "game/services/AdController.h"

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

using engine::Advertisement;

ENGINE_REGISTER_COMPONENT(AdController) {
    t.Field("_testMode", &AdController::_testMode);
    t.Field("_androidGameId", &AdController::_androidGameId);
    t.Field("_androidAdUnitId_Banner", &AdController::_androidAdUnitId_Banner);
    t.Field("_androidAdUnitId_Interstitial", &AdController::_androidAdUnitId_Interstitial);
    t.Field("_androidAdUnitId_Rewarded", &AdController::_androidAdUnitId_Rewarded);
    t.Action("ShowBannerAd", &AdController::ShowBannerAd);
    t.Action("HideBannerAd", &AdController::HideBannerAd);
    t.Action("ToggleChoiceAd", &AdController::ToggleChoiceAd);
}

// Initialization depends on KeepFirstInstance accepting this object, so a duplicate from a later
// scene does not start the ads again.
void AdController::Awake() {
    if (engine::KeepFirstInstance(Instance, *this)) InitializeAds();
}

// The working ids are copied before Initialize, since the callbacks it leads to load and compare
// by them.
void AdController::InitializeAds() {
    _gameId = _androidGameId;
    _adUnitId_Banner = _androidAdUnitId_Banner;
    _adUnitId_Interstitial = _androidAdUnitId_Interstitial;
    _adUnitId_Rewarded = _androidAdUnitId_Rewarded;
    Advertisement::Initialize(_gameId, _testMode, *this);
}

void AdController::LoadInterstitial() { Advertisement::Load(_adUnitId_Interstitial, *this); }
void AdController::LoadRewarded() { Advertisement::Load(_adUnitId_Rewarded, *this); }

// Does not look at rewardIsReady; that test is left to the caller. The action is stored before
// Show so that it is in place when completion is reported, and it stays stored until the next call
// replaces it.
void AdController::ShowRewardedAd(std::function<void()> onComplete) {
    _onCompleteRewarded = std::move(onComplete);
    Advertisement::Show(_adUnitId_Rewarded, *this);
}

// Without a loaded interstitial the action is answered at once with false; otherwise it waits for
// OnAdShowComplete, which passes true.
void AdController::ShowInterstitialAd(std::function<void(bool)> onComplete) {
    if (_isInterstitialReady) {
        engine::Log::Info("Interstitial Showing");
        Advertisement::Show(_adUnitId_Interstitial, *this);
        _onCompleteInterstitial = std::move(onComplete);
    } else {
        engine::Log::Info("Interstitial Failed");
        if (onComplete) onComplete(false);
    }
}

void AdController::ShowBannerAd() {
    Invoke("ShowBannerAfterSmallInterval", 1, [this] { ShowBannerAfterSmallInterval(); });
    Advertisement::Banner::Show(_adUnitId_Banner);
}

void AdController::ShowBannerAfterSmallInterval() { Advertisement::Banner::Show(_adUnitId_Banner); }

void AdController::HideBannerAd() { Advertisement::Banner::Hide(false); }

void AdController::ToggleChoiceAd(bool show) {
    // Only false acts; true does not bring a hidden offer back.
    if (show) return;
    if (engine::Entity* offer = GetEntity().Child(0)) offer->SetActive(false);
}

void AdController::OnInitializationComplete() {
    engine::Log::Info("Ads initialization complete.");
    Advertisement::Banner::SetPosition(engine::BannerPosition::BottomCenter);
    // Lowered before the request, so that only OnAdLoaded raises it.
    rewardIsReady = false;
    LoadInterstitial();
    LoadRewarded();
}

void AdController::OnInitializationFailed(engine::AdsInitializationError error, const std::string& message) {
    engine::Log::Info(std::string("Ads initialization failed: ") + engine::Name(error) + " - " + message);
}

void AdController::OnAdLoaded(const std::string& placementId) {
    if (placementId == _adUnitId_Rewarded)
        rewardIsReady = true;
    else if (placementId == _adUnitId_Interstitial)
        _isInterstitialReady = true;
}

// Ids other than these two, such as the banner's, are ignored.
void AdController::Reload(const std::string& placementId) {
    if (placementId == _adUnitId_Interstitial) {
        LoadInterstitial();
    } else if (placementId == _adUnitId_Rewarded) {
        rewardIsReady = false;
        LoadRewarded();
    }
}

void AdController::OnAdFailedToLoad(const std::string& placementId, engine::AdsLoadError, const std::string&) {
    Reload(placementId);
}

void AdController::OnAdShowFailure(const std::string& placementId, engine::AdsShowError, const std::string&) {
    Reload(placementId);
}

void AdController::OnAdShowStart(const std::string& placementId) { Reload(placementId); }

void AdController::OnAdShowClick(const std::string&) {}

void AdController::OnAdShowComplete(const std::string& placementId, engine::AdsShowCompletionState state) {
    // A rewarded view that ends in another state runs no action and requests nothing here.
    if (placementId == _adUnitId_Rewarded && state == engine::AdsShowCompletionState::Completed) {
        engine::Log::Info("Rewarded ad completed.");
        rewardIsReady = false;
        // A copy: the action may hand a new one to ShowRewardedAd while it runs. A failing
        // action must not stop the next advertisement from loading.
        if (auto action = _onCompleteRewarded) engine::Guarded("rewarded ad action", action);
        LoadRewarded();
    }
    if (placementId == _adUnitId_Interstitial) {
        engine::Log::Info("Interstitial Finished");
        _isInterstitialReady = false;
        // Requested before the action runs, so a failing action cannot prevent it. The completion
        // state is not tested for interstitials: each reported end answers true.
        LoadInterstitial();
        if (auto action = _onCompleteInterstitial) action(true);
    }
}

}  // namespace game
