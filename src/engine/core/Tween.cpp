/*
 * Moves values over time: the manager adds each frame's delta to a tween's elapsed time and passes
 * it to Goto, which checks the target and calls Render. Render starts the tween once, eases the
 * progress, writes through Apply and ends in Finish, while Kill and a lost target end in
 * EndQuietly. Both endings change the state before releasing the captured functions, so a tween
 * ends once. A sequence drives its members through their Goto, and the manager drops such nested
 * tweens from its list. User functions may kill, complete or add tweens, so state is checked again
 * after they run.
 */
#include "engine/core/Tween.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace engine {

namespace {
[[maybe_unused]] const bool kRegistered =
    (RegisterModule([](World& w) { return std::make_unique<TweenManager>(w); }), true);

// Past any end: Complete() renders here so that every progress reads exactly 1.
constexpr float kEnd = std::numeric_limits<float>::infinity();

// A sequence's callback: a member of length 0 whose completion is the callback.
struct CallbackTween : Tween {
    CallbackTween() : Tween(0) {}
};
}  // namespace

// --- TweenWait

bool TweenWait::await_ready() const noexcept {
    // A wait holds only a weak reference, so it never keeps a tween alive; one that has already
    // been freed counts as ended.
    auto t = tween_.lock();
    return !t || !t->IsActive();
}

void TweenWait::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    detail::BeginWait(h, WaitKind::Until, 0, [w = tween_] {
        auto t = w.lock();
        return !t || !t->IsActive();
    });
}

// --- Tween

Tween::Tween(float duration) : duration_(std::max(0.0f, duration)) {}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    delay_ = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    target_ = target;
    // A destroyed target and no target both read as null through the reference. This flag tells
    // them apart; without it TargetGone would end every tween that has no target.
    hasTarget_ = target != nullptr;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
}

bool Tween::IsTarget(const Object* object) const {
    return object && target_.Get() == object;
}

bool Tween::TargetGone() const {
    return hasTarget_ && !target_;
}

// Killed runs while the tween is still active and has its setter, since EndQuietly releases the
// functions. On a tween that has already ended this does nothing.
void Tween::Kill() {
    if (IsActive() && !TargetGone()) CallHook("tween kill", [&] { Killed(); });
    EndQuietly();
}

void Tween::Complete() {
    Goto(kEnd);
}

void Tween::Goto(float t) {
    if (!IsActive()) return;
    if (TargetGone()) {
        EndQuietly();
        return;
    }
    Render(t);
}

void Tween::StartOnce() {
    if (started_) return;
    started_ = true;
    state_ = State::Running;
    CallHook("tween start", [&] { Begin(); });
}

// With a delay of 0.5 and a duration of 2, t = 1.5 gives p = 0.5; below 0.5 nothing happens, not
// even the start. A duration of 0 gives p = 1 at once and avoids the division.
void Tween::Render(float t) {
    if (t < delay_) return;
    StartOnce();
    if (!IsActive()) return;
    float p = duration_ > 0 ? (t - delay_) / duration_ : 1.0f;
    // The ease is bypassed at the end, so rounding in it can't keep Apply from writing the exact
    // end value.
    float e = p >= 1 ? 1.0f : EaseValue(ease_, p);
    CallHook("tween update", [&] { Apply(e); });
    if (p >= 1 && IsActive()) Finish();
}

void Tween::Finish() {
    if (!IsActive()) return;
    // The state changes before the callback runs, so a Kill or Complete made inside it finds the
    // tween ended and returns.
    state_ = State::Completed;
    auto fn = std::move(onComplete_);
    onComplete_ = nullptr;
    ReleaseHooks();
    if (fn) Guarded("tween completion", fn);
}

void Tween::EndQuietly() {
    if (!IsActive()) return;
    state_ = State::Killed;
    onComplete_ = nullptr;
    ReleaseHooks();
}

// Outside a hook the captured functions are dropped now. Inside one, CallHook sees endPending_ and
// drops them when the outermost hook returns.
void Tween::ReleaseHooks() {
    if (inHook_)
        endPending_ = true;  // the running getter or setter must outlive its own call
    else
        Ended();
}

// --- ShakeTween

ShakeTween::ShakeTween(Getter getter, Setter setter, float duration, Vec2 strength, int vibrato,
                       float randomness, bool fadeOut)
    : Tween(duration),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      strength_(strength),
      vibrato_(vibrato),
      randomness_(randomness),
      fadeOut_(fadeOut) {
    ease_ = Ease::Linear;
}

void ShakeTween::Begin() {
    if (getter_) start_ = getter_();
    // A vibrato of 10 over 0.5 seconds gives 5 offsets; a very short shake still gets one.
    int count = std::max(1, static_cast<int>(std::lround(static_cast<float>(vibrato_) * duration_)));
    offsets_.clear();
    float angle = Random::Range(0.0f, 360.0f);
    for (int i = 0; i < count; ++i) {
        if (i > 0) angle += Random::Range(-randomness_, randomness_);
        // For 5 offsets the factors are 1, 0.8, 0.6, 0.4 and 0.2. None is 0, because the way back
        // to the start is a segment of its own in Apply.
        float strength = fadeOut_ ? static_cast<float>(count - i) / static_cast<float>(count) : 1.0f;
        float rad = glm::radians(angle);
        offsets_.emplace_back(std::cos(rad) * strength_.x * strength, std::sin(rad) * strength_.y * strength,
                              0.0f);
    }
}

void ShakeTween::Apply(float e) {
    if (!setter_) return;
    if (e >= 1 || offsets_.empty()) {
        setter_(start_);  // exactly back where it started
        return;
    }
    // Segments: start → offset 1 → … → offset n → start, each of equal length.
    size_t segments = offsets_.size() + 1;
    // With 4 offsets there are 5 segments: e = 0.5 gives pos 2.5, so i = 2 and f = 0.5, halfway
    // from the second offset to the third. Converting a negative float to size_t is undefined, so
    // an e below 0 is held at 0.
    float pos = std::max(0.0f, e) * static_cast<float>(segments);
    // For e just below 1 the product can round up to the number of segments, so the index is held
    // at the last one.
    size_t i = std::min(static_cast<size_t>(pos), segments - 1);
    float f = pos - static_cast<float>(i);
    Vec3 from = i == 0 ? Vec3(0) : offsets_[i - 1];
    Vec3 to = i < offsets_.size() ? offsets_[i] : Vec3(0);
    setter_(start_ + from + (to - from) * f);
}

void ShakeTween::Killed() {
    if (HasStarted() && setter_) setter_(start_);
}

void ShakeTween::Ended() {
    getter_ = nullptr;
    setter_ = nullptr;
}

// --- Sequence

bool Sequence::Adopt(const std::shared_ptr<Tween>& tween) {
    if (!tween || tween.get() == this || tween->nested_ || !tween->IsActive()) {
        Log::Error("Sequence: a tween that is missing, ended or already in a sequence can't be added");
        return false;
    }
    // From here on the manager neither advances nor counts this tween; the sequence's shared
    // pointer keeps it alive once the manager has dropped it.
    tween->nested_ = true;
    return true;
}

Sequence& Sequence::Append(std::shared_ptr<Tween> tween) {
    if (!Adopt(tween)) return *this;
    // Taken before the push, as Duration would otherwise include the new member. After a member of
    // 1 second and an interval of 0.5, the next one starts at 1.5.
    float start = Duration();
    members_.push_back({std::move(tween), start});
    lastStart_ = start;
    return *this;
}

Sequence& Sequence::Join(std::shared_ptr<Tween> tween) {
    if (!Adopt(tween)) return *this;
    members_.push_back({std::move(tween), lastStart_});
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    intervalEnd_ = Duration() + std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    auto cb = std::make_shared<CallbackTween>();
    cb->OnComplete(std::move(fn));
    cb->nested_ = true;
    members_.push_back({std::move(cb), Duration()});
    return *this;
}

// Worked out anew on each call, so a delay set on a member after it was added still counts, though
// start times already given stay as they were. A member that is itself a sequence answers through
// its own override.
float Sequence::Duration() const {
    float length = intervalEnd_;
    for (auto& m : members_) length = std::max(length, m.start + m.tween->FullLength());
    return length;
}

float Sequence::StartOf(const Tween& member) const {
    for (auto& m : members_)
        if (m.tween.get() == &member) return m.start;
    return -1;
}

// Doesn't go through Apply, so the sequence's own ease has no effect; members ease their own
// progress. Complete passes an infinite t, which stays infinite after the subtractions, so every
// member reaches its end.
void Sequence::Render(float t) {
    if (t < Delay()) return;
    StartOnce();
    float local = t - Delay();
    // Members render in the order they were added, so a later one wins on a shared value.
    for (size_t i = 0; i < members_.size(); ++i) {
        if (!IsActive()) return;
        // The copy also keeps the member alive when its callback kills the sequence and Ended
        // clears the list.
        Member m = members_[i];  // a callback may add members or end the sequence
        if (local >= m.start) m.tween->Goto(local - m.start);
    }
    if (!IsActive() || local < Duration()) return;
    for (size_t i = 0; i < members_.size() && IsActive(); ++i) {
        // Rounding in the subtraction can leave a member just short of its end; this closes it
        // before the sequence's own callback runs.
        auto member = members_[i].tween;
        member->Goto(kEnd);
    }
    Finish();
}

void Sequence::Killed() {
    for (auto& m : members_) m.tween->Kill();
}

void Sequence::Ended() {
    auto members = std::move(members_);
    members_.clear();
    for (auto& m : members) m.tween->EndQuietly();
}

// --- TweenManager

TweenManager::~TweenManager() {
    for (auto& t : tweens_) t->EndQuietly();
}

TweenManager* TweenManager::TryInstance() {
    World* w = World::TryCurrent();
    return w ? w->GetModule<TweenManager>() : nullptr;
}

TweenManager& TweenManager::Instance() {
    TweenManager* m = TryInstance();
    assert(m && "no World with a TweenManager");
    return *m;
}

void TweenManager::Add(std::shared_ptr<Tween> tween) {
    if (tween) tweens_.push_back(std::move(tween));
}

// Shared copies keep the list and its tweens valid while callbacks add or end others. Members are
// left out, as their sequence ends them.
std::vector<std::shared_ptr<Tween>> TweenManager::Snapshot() const {
    std::vector<std::shared_ptr<Tween>> out;
    for (auto& t : tweens_)
        if (!t->nested_ && t->IsActive()) out.push_back(t);
    return out;
}

// Newest first: of two shakes on one value, the older one's start is the value at rest.
void TweenManager::KillAll() {
    auto tweens = Snapshot();
    for (auto it = tweens.rbegin(); it != tweens.rend(); ++it) (*it)->Kill();
}

void TweenManager::KillAll(const Object* target) {
    auto tweens = Snapshot();
    for (auto it = tweens.rbegin(); it != tweens.rend(); ++it)
        if ((*it)->IsTarget(target)) (*it)->Kill();
}

void TweenManager::CompleteAll(const Object* target) {
    // Oldest first, so of several tweens on one value the newest writes last. Tweens made by the
    // callbacks are not in the snapshot and keep running.
    for (auto& t : Snapshot())
        if (t->IsTarget(target)) t->Complete();
}

size_t TweenManager::ActiveCount() const {
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->nested_ && t->IsActive(); }));
}

void TweenManager::Animate(float scaledDelta, float realDelta) {
    if (!tweens_.empty()) [[unlikely]] AdvanceTweens(scaledDelta, realDelta);
}

void TweenManager::AdvanceTweens(float scaledDelta, float realDelta) {
    // Tweens made during this pass start in the next frame.
    size_t count = tweens_.size();
    // Raw pointers are safe here: nothing leaves tweens_ before the erase below.
    for (size_t i = 0; i < count && i < tweens_.size(); ++i) {
        Tween* t = tweens_[i].get();
        // A tween adopted by a sequence stays in the list until the erase below; advancing it here
        // too would play it on two clocks.
        if (t->nested_ || !t->IsActive()) continue;
        t->elapsed_ += t->unscaled_ ? realDelta : scaledDelta;
        t->Goto(t->elapsed_);
    }
    std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return t->nested_ || !t->IsActive(); });
}

// World calls this once the old entities are freed, which is what makes TargetGone true. Tweens
// without a target carry on into the next scene.
void TweenManager::SceneUnloaded() {
    // The old scene's targets are gone: end their tweens now rather than at the next update.
    for (auto& t : tweens_)
        if (t->TargetGone()) t->EndQuietly();
    std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return t->nested_ || !t->IsActive(); });
}

// --- Builders

namespace Tweens {

TweenManager& Manager() {
    return TweenManager::Instance();
}

std::shared_ptr<Sequence> NewSequence() {
    auto s = std::make_shared<Sequence>();
    Manager().Add(s);
    return s;
}

namespace {
std::shared_ptr<Vec3Tween> Move(Entity& entity, Vec3 end, float duration, bool local) {
    // The tween can outlive the entity, so its functions hold a reference they can test rather
    // than a plain pointer.
    Ref<Entity> ref(&entity);
    auto t = To<Vec3>(
        [ref, local] {
            Entity* e = ref.Get();
            if (!e) return Vec3(0);
            return local ? e->GetTransform().LocalPosition() : e->GetTransform().Position();
        },
        [ref, local](Vec3 v) {
            Entity* e = ref.Get();
            if (!e) return;
            if (local)
                e->GetTransform().SetLocalPosition(v);
            else
                e->GetTransform().SetPosition(v);
        },
        end, duration);
    t->SetTarget(&entity);
    return t;
}
}  // namespace

std::shared_ptr<Vec3Tween> DoMove(Transform& transform, Vec3 end, float duration) {
    return Move(transform.GetEntity(), end, duration, false);
}
std::shared_ptr<Vec3Tween> DoMove(Entity& entity, Vec3 end, float duration) {
    return Move(entity, end, duration, false);
}
std::shared_ptr<Vec3Tween> DoLocalMove(Transform& transform, Vec3 end, float duration) {
    return Move(transform.GetEntity(), end, duration, true);
}
std::shared_ptr<Vec3Tween> DoLocalMove(Entity& entity, Vec3 end, float duration) {
    return Move(entity, end, duration, true);
}

std::shared_ptr<FloatTween> DoFade(std::function<Color()> getter, std::function<void(Color)> setter,
                                   float alpha, float duration) {
    // The colour is taken once, at the start; with an explicit start alpha (From) the getter is
    // not asked for the alpha, so the first write takes the colour instead.
    struct Taken {
        std::function<Color()> getter;
        Color color;
        bool taken = false;
        // The getter and setter made below share one Taken: whichever runs first asks for the
        // colour and later writes reuse it. Without a getter the default colour counts as taken.
        const Color& Get() {
            if (!taken && getter) color = getter();
            taken = true;
            return color;
        }
    };
    auto taken = std::make_shared<Taken>(Taken{std::move(getter), Color(), false});
    return To<float>([taken] { return taken->Get().a; },
                     [setter = std::move(setter), taken](float a) {
                         Color c = taken->Get();
                         c.a = a;
                         if (setter) setter(c);
                     },
                     alpha, duration);
}

std::shared_ptr<FloatTween> DoFillAmount(std::function<float()> getter, std::function<void(float)> setter,
                                         float end, float duration) {
    return To<float>(std::move(getter), std::move(setter), std::clamp(end, 0.0f, 1.0f), duration);
}

std::shared_ptr<ShakeTween> DoShake(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                                    float duration, Vec2 strength, int vibrato, float randomness,
                                    bool fadeOut) {
    auto t = std::make_shared<ShakeTween>(std::move(getter), std::move(setter), duration, strength, vibrato,
                                          randomness, fadeOut);
    Manager().Add(t);
    return t;
}

std::shared_ptr<ShakeTween> DoShakePosition(Transform& transform, float duration, float strength, int vibrato,
                                            float randomness, bool fadeOut) {
    Ref<Entity> ref(&transform.GetEntity());
    auto t = DoShake([ref] { return ref ? ref->GetTransform().LocalPosition() : Vec3(0); },
                     [ref](Vec3 v) {
                         if (ref) ref->GetTransform().SetLocalPosition(v);
                     },
                     duration, Vec2(strength), vibrato, randomness, fadeOut);
    t->SetTarget(&transform.GetEntity());
    return t;
}

std::shared_ptr<ShakeTween> DoShakeRotation(Transform& transform, float duration, float strength, int vibrato,
                                            float randomness, bool fadeOut) {
    // The shaken value is the z angle offset (in its x): 0 at the start and at the end.
    Ref<Entity> ref(&transform.GetEntity());
    // The getter stores the rotation found at the start here, and the setter turns from it at
    // every write, so the turns don't add up.
    auto base = std::make_shared<Quat>(1, 0, 0, 0);
    auto t = DoShake(
        [ref, base] {
            if (ref) *base = ref->GetTransform().LocalRotation();
            return Vec3(0);
        },
        [ref, base](Vec3 v) {
            // The end and a kill write exactly 0, which restores the stored rotation without
            // rounding from a multiplication.
            if (ref) ref->GetTransform().SetLocalRotation(v.x == 0 ? *base : *base * RotationZ(v.x));
        },
        duration, Vec2(strength, 0), vibrato, randomness, fadeOut);
    t->SetTarget(&transform.GetEntity());
    return t;
}

}  // namespace Tweens

}  // namespace engine
