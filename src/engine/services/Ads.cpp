/*
 * Plays the part of an advertising network inside the engine, with a test advertisement and banner
 * built from UI entities. The game's static calls go to the AdsModule of the current World and do
 * nothing when there is none. Initialize, Load and Show settle their outcome at once but only post
 * it; BeginFrame delivers it in a later frame, where Deliver updates the module's state and then
 * calls the listener. A placement has to be loaded after the initialisation has completed, and
 * each show uses up its load. While an advertisement is up, Animate runs its countdown and its
 * buttons end it through Close.
 */
#include "engine/services/Ads.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Event.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Widgets.h"

namespace engine {

namespace {
// The comma operator turns the registration into a bool, so that a static initialiser can run it.
// The factory makes a separate module for the World it is given.
const bool registered = (RegisterModule([](World& w) { return std::make_unique<AdsModule>(w); }), true);

// Above every canvas of the scenes.
constexpr int OverlaySortOrder = 32000;
// Below OverlaySortOrder, so a full-screen advertisement covers the banner.
constexpr int BannerSortOrder = 31000;
constexpr Vec2 BannerSize{960, 120};

template <class Listener>
Component& ListenerComponent(Listener& l) {
    // A cross-cast from the listener interface to the object's Component side: a listener class
    // has to derive from both. Pending answers keep the component, not the interface.
    auto* c = dynamic_cast<Component*>(&l);
    assert(c && "ads listeners are components");
    return *c;
}

template <class Listener>
Listener* ListenerOf(const Ref<Component>& ref) {
    // The cast of a null pointer is null, so one test in the caller covers both an empty reference
    // and a component that isn't this kind of listener.
    return dynamic_cast<Listener*>(ref.Get());
}

// Anchors are fractions of the parent. {0, 0} to {1, 1} with a zero size covers the parent; equal
// anchors with a size give a box of that size at that point.
Entity& UiElement(World& world, const char* name, Entity* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                  Vec2 position, Vec2 size) {
    Entity& e = world.CreateEntity(name, parent);
    auto& r = e.AddComponent<UiRect>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = pivot;
    r.sizeDelta = size;
    r.SetAnchoredPosition(position);
    return e;
}

// Stretched over its parent. The Text is returned so that the caller can change it, as the banner
// does with its colour.
Text& Label(World& world, Entity& parent, const char* name, std::string text, int fontSize) {
    Entity& e = UiElement(world, name, &parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& t = e.AddComponent<Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.color = Color::White();
    return t;
}

// `name` is both the text shown and the entity's name, and UpdateOverlay finds the buttons by it:
// a new wording has to be changed there too.
Entity& TextButton(World& world, Entity& parent, const char* name, Vec2 position, Color colour,
                   AdsShowCompletionState state) {
    Entity& e = UiElement(world, name, &parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {360, 110});
    e.AddComponent<Image>().color = colour;
    auto& button = e.AddComponent<Button>();
    // The handler looks the module up at each click, so it holds no pointer to one.
    button.onClick.AddListener([state] {
        if (AdsModule* ads = AdsModule::Find()) ads->Close(state);
    });
    Label(world, e, "Label", name, 44);
    return e;
}
}  // namespace

// In this and the other Name functions, the return after the switch serves a value that is none of
// the enumerators.
const char* Name(AdsInitializationError e) {
    switch (e) {
        case AdsInitializationError::Unknown: return "UNKNOWN";
        case AdsInitializationError::InternalError: return "INTERNAL_ERROR";
        case AdsInitializationError::InvalidArgument: return "INVALID_ARGUMENT";
        case AdsInitializationError::AdBlockerDetected: return "AD_BLOCKER_DETECTED";
    }
    return "UNKNOWN";
}

const char* Name(AdsLoadError e) {
    switch (e) {
        case AdsLoadError::Unknown: return "UNKNOWN";
        case AdsLoadError::InitializeFailed: return "INITIALIZE_FAILED";
        case AdsLoadError::InternalError: return "INTERNAL_ERROR";
        case AdsLoadError::InvalidArgument: return "INVALID_ARGUMENT";
        case AdsLoadError::NoFill: return "NO_FILL";
        case AdsLoadError::Timeout: return "TIMEOUT";
    }
    return "UNKNOWN";
}

const char* Name(AdsShowError e) {
    switch (e) {
        case AdsShowError::NotInitialized: return "NOT_INITIALIZED";
        case AdsShowError::NotReady: return "NOT_READY";
        case AdsShowError::VideoPlayerError: return "VIDEO_PLAYER_ERROR";
        case AdsShowError::InvalidArgument: return "INVALID_ARGUMENT";
        case AdsShowError::NoConnection: return "NO_CONNECTION";
        case AdsShowError::AlreadyShowing: return "ALREADY_SHOWING";
        case AdsShowError::InternalError: return "INTERNAL_ERROR";
        case AdsShowError::Unknown: return "UNKNOWN";
    }
    return "UNKNOWN";
}

const char* Name(AdsShowCompletionState s) {
    switch (s) {
        case AdsShowCompletionState::Skipped: return "SKIPPED";
        case AdsShowCompletionState::Completed: return "COMPLETED";
        case AdsShowCompletionState::Unknown: return "UNKNOWN";
    }
    return "UNKNOWN";
}

// The match is exact, case included. An unknown text gives nullopt, which the module's constructor
// turns into Normal.
std::optional<AdsMode> ParseAdsMode(std::string_view text) {
    if (text == "normal") return AdsMode::Normal;
    if (text == "fail-init") return AdsMode::FailInit;
    if (text == "fail-load") return AdsMode::FailLoad;
    if (text == "fail-show") return AdsMode::FailShow;
    if (text == "skip") return AdsMode::Skip;
    return std::nullopt;
}

// --- The calls of the game

void Advertisement::Initialize(std::string_view gameId, bool, AdsInitializationListener& listener) {
    // Without a module the call is dropped and the listener never hears back. The unnamed bool has
    // no effect here.
    if (AdsModule* m = AdsModule::Find()) m->Initialize(gameId, listener);
}
bool Advertisement::IsInitialized() {
    AdsModule* m = AdsModule::Find();
    return m && m->Initialized();
}
void Advertisement::Load(std::string_view placementId, AdsLoadListener& listener) {
    if (AdsModule* m = AdsModule::Find()) m->Load(placementId, listener);
}
void Advertisement::Show(std::string_view placementId, AdsShowListener& listener) {
    if (AdsModule* m = AdsModule::Find()) m->Show(placementId, listener);
}
void Advertisement::Banner::SetPosition(BannerPosition position) {
    if (AdsModule* m = AdsModule::Find()) m->SetBannerPosition(position);
}
void Advertisement::Banner::Show(std::string_view placementId) {
    if (AdsModule* m = AdsModule::Find()) m->ShowBanner(placementId);
}
void Advertisement::Banner::Hide(bool destroy) {
    if (AdsModule* m = AdsModule::Find()) m->HideBanner(destroy);
}

// --- The test network

AdsModule::AdsModule(World& world) : world_(world) {
    mode_ = ParseAdsMode(world.GetOptions().ads).value_or(AdsMode::Normal);
}

// Looked up at each call and not kept, so the answer follows the current World.
AdsModule* AdsModule::Find() {
    World* w = World::TryCurrent();
    return w ? w->GetModule<AdsModule>() : nullptr;
}

// An empty placementId matches every placement. Only calls still in the log are counted, as Record
// drops the oldest beyond MaxCalls.
int AdsModule::CountCalls(std::string_view what, std::string_view placementId) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) {
        return c.what == what && (placementId.empty() || c.placementId == placementId);
    }));
}

bool AdsModule::IsLoaded(std::string_view placementId) const {
    return std::find(loaded_.begin(), loaded_.end(), placementId) != loaded_.end();
}

bool AdsModule::BannerVisible() const { return banner_ && banner_->ActiveSelf(); }

void AdsModule::Record(std::string what, std::string_view placementId) {
    calls_.push_back({std::move(what), std::string(placementId), Time::FrameCount(), Time::RealTime()});
    if (calls_.size() > MaxCalls) calls_.pop_front();
}

// Stamps the frame that DeliverDue compares with, so no answer comes in the frame of its request.
// A due time in the past is raised to now: at time 10, a due of 0 becomes 10 while a due of 12
// stays.
void AdsModule::Post(Pending p) {
    p.frame = Time::FrameCount();
    if (p.due < Time::RealTime()) p.due = Time::RealTime();
    pending_.push_back(std::move(p));
}

void AdsModule::Initialize(std::string_view, AdsInitializationListener& listener) {
    Record("initialize", {});
    // initialized_ changes only when the answer is delivered, so a Load made straight after this
    // call still fails. Each further call posts another answer.
    Pending p{mode_ == AdsMode::FailInit ? Kind::InitFailed : Kind::InitComplete, ListenerComponent(listener)};
    if (p.kind == Kind::InitFailed) p.message = "The test network was told to fail its initialisation";
    Post(std::move(p));
}

void AdsModule::Load(std::string_view placementId, AdsLoadListener& listener) {
    Record("load", placementId);
    Component& owner = ListenerComponent(listener);
    // A repeated load by the same listener for the same placement shares the answer already
    // waiting, even if that is a failure; the call is still recorded. Another listener gets an
    // answer of its own.
    bool joined = std::any_of(pending_.begin(), pending_.end(), [&](const Pending& p) {
        return (p.kind == Kind::Loaded || p.kind == Kind::LoadFailed) && p.placementId == placementId &&
               p.listener.Get() == &owner;
    });
    if (joined) return;
    Pending p{Kind::Loaded, owner, std::string(placementId)};
    // The answer is decided now, as a show's is: a load asked for before the initialisation has
    // completed fails as such even if the initialisation completes before the answer comes.
    if (!initialized_) {
        p.kind = Kind::LoadFailed;
        p.loadError = AdsLoadError::InitializeFailed;
        p.message = "Placement " + p.placementId + " was asked for before the ads were initialised";
    } else if (mode_ == AdsMode::FailLoad) {
        p.kind = Kind::LoadFailed;
        p.loadError = AdsLoadError::NoFill;
        p.message = "The test network has no advertisement for " + p.placementId;
    } else {
        // Only a success takes LoadDelay; a failure is due at once and arrives with the next
        // delivery.
        p.due = Time::RealTime() + LoadDelay;
    }
    Post(std::move(p));
}

void AdsModule::Show(std::string_view placementId, AdsShowListener& listener) {
    Record("show", placementId);
    // Starts as a failure. Each refusal below fills in its reason, and only the last branch turns
    // it into a start.
    Pending p{Kind::ShowFailure, ListenerComponent(listener), std::string(placementId)};
    if (!initialized_) {
        p.showError = AdsShowError::NotInitialized;
        p.message = "The ads are not initialised";
    } else if (showActive_ || closing_) {
        // Tested before IsLoaded, because the running show has used up its load: a second show of
        // the same placement would otherwise be reported as not ready.
        p.showError = AdsShowError::AlreadyShowing;
        p.message = "An advertisement is already on screen";
    } else if (mode_ == AdsMode::FailShow) {
        p.showError = AdsShowError::InternalError;
        p.message = "The test network was told to fail its shows";
    } else if (!IsLoaded(placementId)) {
        p.showError = AdsShowError::NotReady;
        p.message = "Placement " + p.placementId + " is not loaded";
    } else {
        // A load is good for one show; the next one needs a new Load.
        std::erase(loaded_, p.placementId);
        p.kind = Kind::ShowStart;
        // Taken now, so a second show before the start is refused.
        showActive_ = true;
        // Kept for Close, which is called by a button and has to know whose show it ends.
        showing_ = p.placementId;
        showListener_ = p.listener;
    }
    Post(std::move(p));
}

void AdsModule::SetBannerPosition(BannerPosition position) {
    Record("banner-position", {});
    // Remembered even when there is no banner yet; ShowBanner places the new one by it.
    bannerPosition_ = position;
    PlaceBanner();
}

void AdsModule::ShowBanner(std::string_view placementId) {
    Record("banner-show", placementId);
    bannerPlacement_ = placementId;
    // Built on the first show and used again after a plain hide. KeepAcrossLoads lets it outlive a
    // change of scene.
    if (!banner_) {
        Entity& root = world_.CreateEntity("TestBanner");
        world_.KeepAcrossLoads(root);
        root.AddComponent<Canvas>().sortOrder = BannerSortOrder;
        Entity& strip = UiElement(world_, "Strip", &root, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, BannerSize);
        strip.AddComponent<Image>().color = Color{0.95f, 0.8f, 0.2f, 1};
        Label(world_, strip, "Label", "Bannière test", 40).color = Color{0.1f, 0.1f, 0.1f, 1};
        banner_ = root;
    }
    // Written at each call, as a reused banner may now be for another placement: "home" reads
    // "Bannière test · home".
    if (Entity* strip = banner_->FindChild("Strip"))
        if (Entity* label = strip->FindChild("Label"))
            if (auto* t = label->GetComponent<Text>()) t->text = "Bannière test · " + bannerPlacement_;
    PlaceBanner();
    banner_->SetActive(true);
}

void AdsModule::HideBanner(bool destroy) {
    Record("banner-hide", {});
    if (!banner_) return;
    // Destroying makes the next ShowBanner build a new banner; otherwise the entity is only
    // switched off. The chosen position is kept in both cases.
    if (destroy) {
        world_.Destroy(banner_.Get());
        banner_.Reset();
    } else {
        banner_->SetActive(false);
    }
}

void AdsModule::PlaceBanner() {
    if (!banner_) return;
    Entity* strip = banner_->FindChild("Strip");
    auto* rect = strip ? strip->GetComponent<UiRect>() : nullptr;
    if (!rect) return;
    Vec2 at{0.5f, 0};
    switch (bannerPosition_) {
        case BannerPosition::TopLeft: at = {0, 1}; break;
        case BannerPosition::TopCenter: at = {0.5f, 1}; break;
        case BannerPosition::TopRight: at = {1, 1}; break;
        case BannerPosition::BottomLeft: at = {0, 0}; break;
        case BannerPosition::BottomCenter: at = {0.5f, 0}; break;
        case BannerPosition::BottomRight: at = {1, 0}; break;
        case BannerPosition::Center: at = {0.5f, 0.5f}; break;
    }
    // One point serves as both anchors and pivot, which puts that point of the strip on the same
    // point of the canvas. For TopLeft, {0, 1}, the strip's top left corner meets the canvas's, so
    // with a zero offset the strip lies flush inside the edge.
    rect->anchorMin = rect->anchorMax = rect->pivot = at;
    rect->SetAnchoredPosition({0, 0});
}

void AdsModule::Close(AdsShowCompletionState state) {
    // Nothing to close before the overlay has opened or once a close is under way, so a second
    // press can't post a second completion.
    if (!showActive_ || closing_ || !overlay_) return;
    closing_ = true;
    CloseOverlay();
    // The overlay goes at once, but the listener hears of it in a later frame. showActive_ stays
    // true until then, so a Show in between is refused.
    Pending p{Kind::ShowComplete, showListener_, showing_};
    p.state = state;
    Post(std::move(p));
}

void AdsModule::OpenOverlay() {
    // Makes sure that at most one overlay exists.
    CloseOverlay();
    Entity& root = world_.CreateEntity("TestAd");
    world_.KeepAcrossLoads(root);
    root.AddComponent<Canvas>().sortOrder = OverlaySortOrder;
    // The dimmed panel takes every press, so nothing behind the advertisement is clicked.
    Entity& panel = UiElement(world_, "Panel", &root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    panel.AddComponent<Image>().color = Color{0, 0, 0, 0.85f};
    Entity& title = UiElement(world_, "Title", &root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 220}, {1400, 160});
    auto& titleText = title.AddComponent<Text>();
    titleText.text = "Publicité test";
    titleText.fontSize = 96;
    titleText.color = Color::White();
    Entity& countdown =
        UiElement(world_, "Countdown", &root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {400, 140});
    auto& countdownText = countdown.AddComponent<Text>();
    countdownText.fontSize = 110;
    countdownText.color = Color{1, 0.85f, 0.2f, 1};
    // Both buttons have the same place. This one is there during the countdown; the other starts
    // inactive and replaces it at the end.
    TextButton(world_, root, "Passer", {0, -200}, Color{0.45f, 0.45f, 0.45f, 1}, AdsShowCompletionState::Skipped);
    TextButton(world_, root, "Fermer", {0, -200}, Color{0.2f, 0.65f, 0.3f, 1}, AdsShowCompletionState::Completed)
        .SetActive(false);
    overlay_ = root;
    // overlay_ and the start time have to be set before UpdateOverlay, which reads both. That call
    // also fills in the countdown, left without text above.
    showStarted_ = Time::RealTime();
    UpdateOverlay();
}

void AdsModule::CloseOverlay() {
    if (overlay_) world_.Destroy(overlay_.Get());
    overlay_.Reset();
}

void AdsModule::UpdateOverlay() {
    if (!overlay_) return;
    double left = ShowSeconds - (Time::RealTime() - showStarted_);
    // The tolerance keeps a tiny rounding remainder from showing as "1" for a further frame, since
    // the text rounds up: 2.3 seconds left reads "3" and 0.4 reads "1".
    bool over = left <= Time::Tolerance;
    if (Entity* c = overlay_->FindChild("Countdown"))
        if (auto* t = c->GetComponent<Text>()) t->text = over ? "" : std::to_string(static_cast<int>(std::ceil(left)));
    // "Passer" should be active exactly when the countdown isn't over, so being equal to `over`
    // means it has to flip. SetActive is called only on that change, here and for "Fermer".
    if (Entity* pass = overlay_->FindChild("Passer"); pass && pass->ActiveSelf() == over) pass->SetActive(!over);
    if (Entity* close = overlay_->FindChild("Fermer"); close && close->ActiveSelf() != over) close->SetActive(over);
}

void AdsModule::BeginFrame() {
    if (!pending_.empty()) [[unlikely]] DeliverDue();  // else nothing posted: the usual frame
}

void AdsModule::DeliverDue() {
    // What was posted before this frame and is due; what listeners post now waits a frame more.
    std::vector<Pending> due;
    auto frame = Time::FrameCount();
    auto now = Time::RealTime();
    for (auto it = pending_.begin(); it != pending_.end();) {
        // An answer posted in frame 10 can go out in frame 11 at the earliest, and later if its
        // due time hasn't come.
        if (it->frame < frame && it->due <= now + Time::Tolerance) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // The callbacks run only after the walk over pending_ has ended, because a listener may ask
    // for something new and so add to that list. Answers go out in the order they were posted.
    for (auto& p : due) Deliver(p);
}

// The state changes first and the listener is called second, so a callback sees the result: it can
// load as soon as the initialisation completes, or show another loaded placement from the
// completion of the last one.
void AdsModule::Deliver(const Pending& p) {
    switch (p.kind) {
        case Kind::InitComplete: initialized_ = true; break;
        case Kind::Loaded:
            // Two listeners may load the same placement. Both are told, but it is listed once.
            if (!IsLoaded(p.placementId)) loaded_.push_back(p.placementId);
            break;
        case Kind::ShowStart:
            // No overlay in this mode: the listener gets its start now and the skipped completion
            // in a later frame. closing_ marks the show as already ending.
            if (mode_ == AdsMode::Skip) {
                closing_ = true;
                Pending skipped{Kind::ShowComplete, p.listener, p.placementId};
                skipped.state = AdsShowCompletionState::Skipped;
                Post(std::move(skipped));
            } else {
                OpenOverlay();
            }
            break;
        case Kind::ShowComplete:
            // The show is released before the callback. p has its own copies of the placement and
            // listener, so clearing the members doesn't affect the call below.
            showActive_ = false;
            showing_.clear();
            showListener_.Reset();
            closing_ = false;
            break;
        default: break;
    }
    const std::string& id = p.placementId;
    Guarded("ads callback", [&] {
        switch (p.kind) {
            case Kind::InitComplete:
                if (auto* l = ListenerOf<AdsInitializationListener>(p.listener)) l->OnInitializationComplete();
                break;
            case Kind::InitFailed:
                if (auto* l = ListenerOf<AdsInitializationListener>(p.listener))
                    l->OnInitializationFailed(AdsInitializationError::InternalError, p.message);
                break;
            case Kind::Loaded:
                if (auto* l = ListenerOf<AdsLoadListener>(p.listener)) l->OnAdLoaded(id);
                break;
            case Kind::LoadFailed:
                if (auto* l = ListenerOf<AdsLoadListener>(p.listener))
                    l->OnAdFailedToLoad(id, p.loadError, p.message);
                break;
            case Kind::ShowFailure:
                if (auto* l = ListenerOf<AdsShowListener>(p.listener)) l->OnAdShowFailure(id, p.showError, p.message);
                break;
            case Kind::ShowStart:
                if (auto* l = ListenerOf<AdsShowListener>(p.listener)) l->OnAdShowStart(id);
                break;
            case Kind::ShowClick:
                if (auto* l = ListenerOf<AdsShowListener>(p.listener)) l->OnAdShowClick(id);
                break;
            case Kind::ShowComplete:
                if (auto* l = ListenerOf<AdsShowListener>(p.listener)) l->OnAdShowComplete(id, p.state);
                break;
        }
    });
}

// UpdateOverlay measures the countdown by Time::RealTime, so neither argument is needed.
void AdsModule::Animate(float, float) {
    if (overlay_) [[unlikely]] UpdateOverlay();
}

}  // namespace engine
