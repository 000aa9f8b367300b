/*
 * Starts the advertising service with the platform's game id and shows what it loads. Awake only
 * claims the shared instance; the service starts when InitializeAds is called. Success loads an
 * interstitial, and OnAdLoaded shows a placement as soon as it arrives, so a load request here is
 * also a request to show. Apart from that chain, showAd counts its own calls in the store to space
 * out rewarded advertisements.
 */
#include "game/services/AdsInitializer.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Store.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace game {

using engine::Advertisement;

ENGINE_REGISTER_COMPONENT(AdsInitializer) {
    t.Field("androidGameId", &AdsInitializer::androidGameId);
    t.Field("iOSGameId", &AdsInitializer::iOSGameId);
    t.Field("testMode", &AdsInitializer::testMode);
    t.Action("InitializeAds", &AdsInitializer::InitializeAds);
    t.Action("LoadInterstitialAd", &AdsInitializer::LoadInterstitialAd);
    t.Action("LoadRewardedAd", &AdsInitializer::LoadRewardedAd);
    t.Action("showAd", &AdsInitializer::showAd);
}

void AdsInitializer::Awake() {
    engine::KeepFirstInstance(instance, *this);
}

void AdsInitializer::InitializeAds() {
    // Every platform other than IPhone takes the Android id.
    gameId = engine::Input::Platform() == engine::RuntimePlatform::IPhone ? iOSGameId : androidGameId;
    Advertisement::Initialize(gameId, testMode, *this);
}

void AdsInitializer::LoadInterstitialAd() { Advertisement::Load(kInterstitial, *this); }
void AdsInitializer::LoadRewardedAd() { Advertisement::Load(kRewarded, *this); }

// The first call only creates the counter at 0, and the next four raise it to 4. The sixth call
// finds 4, shows the advertisement and returns the counter to 0, so later shows come on every
// fifth call: the 11th, the 16th and so on. The count lives in the store, not in this object, so a
// new instance continues it.
void AdsInitializer::showAd() {
    engine::Store& store = engine::Store::Instance();
    if (!store.HasKey(kAdCountKey)) {
        store.SetInt(kAdCountKey, 0);
    } else if (store.GetInt(kAdCountKey) == 4) {
        Advertisement::Show(kRewarded, *this);
        store.SetInt(kAdCountKey, 0);
    } else {
        store.SetInt(kAdCountKey, engine::WrappingAdd(store.GetInt(kAdCountKey), 1));
    }
}

void AdsInitializer::OnInitializationComplete() {
    engine::Log::Info("Ads initialization complete.");
    LoadInterstitialAd();
}

void AdsInitializer::OnInitializationFailed(engine::AdsInitializationError error, const std::string& message) {
    engine::Log::Info(std::string("Ads initialization failed: ") + engine::Name(error) + " - " + message);
}

void AdsInitializer::OnAdLoaded(const std::string& placementId) {
    engine::Log::Info("Ad loaded: " + placementId);
    Advertisement::Show(placementId, *this);
}

// A failed load is logged and not retried from here.
void AdsInitializer::OnAdFailedToLoad(const std::string& placementId, engine::AdsLoadError error,
                                      const std::string& message) {
    engine::Log::Info("Error loading Ad Unit " + placementId + ": " + engine::Name(error) + " - " + message);
}

void AdsInitializer::OnAdShowFailure(const std::string&, engine::AdsShowError, const std::string&) {
    engine::Log::Info("Ad show failed");
}

void AdsInitializer::OnAdShowStart(const std::string&) { engine::Log::Info("Ad show started"); }

void AdsInitializer::OnAdShowClick(const std::string&) { engine::Log::Info("Ad clicked"); }

void AdsInitializer::OnAdShowComplete(const std::string& placementId, engine::AdsShowCompletionState state) {
    // Only a rewarded view watched to the end is logged; other endings pass silently, and no
    // reward is granted here.
    if (placementId == kRewarded && state == engine::AdsShowCompletionState::Completed)
        engine::Log::Info(std::string("Ad show completed: ") + engine::Name(state));
}

}  // namespace game
