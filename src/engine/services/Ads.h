#pragma once
// The advertising service: a local test ad network behind the calls the game makes
// (initialise, load, show, banner). Every callback reaches its listener at the start of a
// later frame than the call that caused it, never inside that call, so a listener that asks
// again from a callback waits a frame for the answer.
//
// - Initialise succeeds; a load succeeds LoadDelay real seconds later (at least one frame).
// - A show of a loaded placement starts (the placement is no longer loaded) and puts a
//   full-screen test advertisement above everything: a root entity "TestAd" with a dimmed
//   panel, "Publicité test", a countdown of ShowSeconds real seconds, a "Passer" button (the
//   view is reported skipped) and, once the countdown is over, a "Fermer" button (reported
//   completed). "click TestAd/Passer" and "click TestAd/Fermer" work in scripted runs.
// - A show of a placement that is not loaded, before initialisation or while another is shown
//   reports a show failure.
// - A load asked for before the initialisation has completed fails with INITIALIZE_FAILED, even
//   when the initialisation completes before the answer comes (both are decided when asked).
// - The banner is a root entity "TestBanner": a strip at the bottom centre of the window
//   (or at the position set), shown and hidden at once.
// - The mode (--ads) scripts the outcomes: fail-init, fail-load, fail-show, skip (every view
//   that starts is reported skipped without waiting).
// - A load asked for while the same listener's load of that placement is still unanswered
//   joins it: one answer, so a listener that reloads on every failure asks once a frame.
// Listeners are components; the service holds them by checked reference and drops the answers
// of one that is gone.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

class Component;
class Entity;

enum class AdsInitializationError { Unknown = 0, InternalError, InvalidArgument, AdBlockerDetected };
enum class AdsLoadError { Unknown = 0, InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout };
enum class AdsShowError {
    NotInitialized = 0,
    NotReady,
    VideoPlayerError,
    InvalidArgument,
    NoConnection,
    AlreadyShowing,
    InternalError,
    Unknown
};
enum class AdsShowCompletionState { Skipped = 0, Completed = 1, Unknown = 2 };
enum class BannerPosition { TopLeft = 0, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };

// The names the service gives them (as log lines show them).
const char* Name(AdsInitializationError e);
const char* Name(AdsLoadError e);
const char* Name(AdsShowError e);
const char* Name(AdsShowCompletionState s);

class AdsInitializationListener {
  public:
    virtual ~AdsInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(AdsInitializationError error, const std::string& message) = 0;
};

class AdsLoadListener {
  public:
    virtual ~AdsLoadListener() = default;
    virtual void OnAdLoaded(const std::string& placementId) = 0;
    virtual void OnAdFailedToLoad(const std::string& placementId, AdsLoadError error, const std::string& message) = 0;
};

class AdsShowListener {
  public:
    virtual ~AdsShowListener() = default;
    virtual void OnAdShowFailure(const std::string& placementId, AdsShowError error, const std::string& message) = 0;
    virtual void OnAdShowStart(const std::string& placementId) = 0;
    virtual void OnAdShowClick(const std::string& placementId) = 0;
    virtual void OnAdShowComplete(const std::string& placementId, AdsShowCompletionState state) = 0;
};

enum class AdsMode { Normal = 0, FailInit, FailLoad, FailShow, Skip };
// "normal", "fail-init", "fail-load", "fail-show", "skip".
std::optional<AdsMode> ParseAdsMode(std::string_view text);

// The calls the game makes. Listeners must be components (asserted).
class Advertisement {
  public:
    static void Initialize(std::string_view gameId, bool testMode, AdsInitializationListener& listener);
    static bool IsInitialized();
    static void Load(std::string_view placementId, AdsLoadListener& listener);
    static void Show(std::string_view placementId, AdsShowListener& listener);

    struct Banner {
        static void SetPosition(BannerPosition position);
        static void Show(std::string_view placementId);
        static void Hide(bool destroy = false);
    };
};

class AdsModule : public Module {
  public:
    static constexpr double LoadDelay = 0.25;   // real seconds
    static constexpr double ShowSeconds = 5.0;  // real seconds before "Fermer"

    // A call the game made (for tests): "initialize", "load", "show", "banner-position",
    // "banner-show", "banner-hide", with its placement and when it was made.
    struct Call {
        std::string what;
        std::string placementId;
        uint64_t frame = 0;
        double realTime = 0;
    };

    explicit AdsModule(World& world);
    void BeginFrame() override;
    void Animate(float scaledDelta, float realDelta) override;

    // The module of the current world, or null.
    static AdsModule* Find();

    AdsMode Mode() const { return mode_; }
    void SetMode(AdsMode mode) { mode_ = mode; }
    // The latest MaxCalls calls: a listener that reloads on every failure asks once a frame.
    static constexpr size_t MaxCalls = 4096;
    const std::deque<Call>& Calls() const { return calls_; }
    int CountCalls(std::string_view what, std::string_view placementId = {}) const;
    bool Initialized() const { return initialized_; }
    bool IsLoaded(std::string_view placementId) const;
    // Whether an advertisement is on screen (or starting), and its placement.
    bool IsShowing() const { return showActive_; }
    const std::string& Showing() const { return showing_; }
    bool BannerVisible() const;
    BannerPosition BannerAt() const { return bannerPosition_; }
    // Ends the advertisement on screen as its buttons do (the report comes a frame later).
    void Close(AdsShowCompletionState state);

    // --- Internal: the calls of Advertisement.
    void Initialize(std::string_view gameId, AdsInitializationListener& listener);
    void Load(std::string_view placementId, AdsLoadListener& listener);
    void Show(std::string_view placementId, AdsShowListener& listener);
    void SetBannerPosition(BannerPosition position);
    void ShowBanner(std::string_view placementId);
    void HideBanner(bool destroy);

  private:
    enum class Kind { InitComplete, InitFailed, Loaded, LoadFailed, ShowFailure, ShowStart, ShowClick, ShowComplete };
    struct Pending {
        Pending(Kind k, Ref<Component> l, std::string id = {})
            : kind(k), listener(std::move(l)), placementId(std::move(id)) {}
        Kind kind;
        Ref<Component> listener;
        std::string placementId;
        double due = 0;  // real time; delivered at the earliest in the next frame
        uint64_t frame = 0;
        AdsShowError showError = AdsShowError::Unknown;
        AdsShowCompletionState state = AdsShowCompletionState::Unknown;
        AdsLoadError loadError = AdsLoadError::Unknown;
        std::string message;
    };

    void Record(std::string what, std::string_view placementId);
    void Post(Pending p);
    // Kept out of BeginFrame, so that a frame with nothing posted runs only its test.
    [[gnu::noinline]] void DeliverDue();
    void Deliver(const Pending& p);
    void OpenOverlay();
    void CloseOverlay();
    [[gnu::noinline]] void UpdateOverlay();
    void PlaceBanner();

    World& world_;
    AdsMode mode_ = AdsMode::Normal;
    bool initialized_ = false;
    std::vector<std::string> loaded_;
    std::vector<Pending> pending_;
    std::deque<Call> calls_;
    bool showActive_ = false;  // apart from the placement, which may be empty
    std::string showing_;
    Ref<Component> showListener_;
    double showStarted_ = 0;
    bool closing_ = false;
    Ref<Entity> overlay_;
    Ref<Entity> banner_;
    std::string bannerPlacement_;
    BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
};

}  // namespace engine
