#pragma once
// Tweens: values that move over time. The TweenManager (an engine module, first in the Animate
// phase: tweens, then animations) advances every running tween once a frame, by scaled time
// unless the tween is set to unscaled time.
//
//   auto t = Tweens::DoMove(panel->GetTransform(), home, 1.0f);
//   t->SetEase(Ease::Linear).OnComplete([] { ... });
//   co_await t->WaitForCompletion();   // also ends when the tween is killed
//
// Rules every tween follows:
// - A tween takes its start value when it first updates (inside a sequence: when its turn
//   comes), unless it was given one (FromTo).
// - Several tweens on one value write in creation order, so the newest wins.
// - Complete() jumps to the end value and runs the completion callback; Kill() leaves the value
//   where it is and runs nothing (a shake alone goes back to where it started, so a killed shake
//   never leaves its object displaced). A wait on the tween ends either way.
// - A tween with a target ends quietly (as a kill) once the target is destroyed, without touching
//   it again. Tweens with no target just run.
// - Exceptions from getters, setters and callbacks are logged and contained.
#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Ease.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

namespace engine {

class Tween;
class Sequence;

// Awaitable of Tween::WaitForCompletion: resumes in the first routine pass after the tween ended
// (completed or killed); at once when it has already ended.
class TweenWait {
public:
    explicit TweenWait(std::weak_ptr<Tween> tween) : tween_(std::move(tween)) {}
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}

private:
    std::weak_ptr<Tween> tween_;
};

class Tween : public std::enable_shared_from_this<Tween> {
public:
    enum class State { Pending, Running, Completed, Killed };

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // --- Setup
    Tween& SetEase(Ease ease);
    // Seconds before the tween starts (counted on its own time base).
    Tween& SetDelay(float seconds);
    // true: real time, runs while the time scale is 0. Members of a sequence follow the
    // sequence's time base instead of their own.
    Tween& SetUpdate(bool unscaled);
    Tween& SetUnscaled(bool unscaled = true) { return SetUpdate(unscaled); }
    // Names the object the tween works on (for CompleteAll/KillAll by target and liveness).
    Tween& SetTarget(const Object* target);
    // Runs once when the tween completes (not when it is killed).
    Tween& OnComplete(std::function<void()> fn);

    // --- Control
    // Ends the tween where it is: no completion callback.
    void Kill();
    // Jumps to the end value and runs the completion callback.
    void Complete();

    // --- State
    bool IsActive() const { return state_ == State::Pending || state_ == State::Running; }
    bool IsFinished() const { return !IsActive(); }
    bool IsCompleted() const { return state_ == State::Completed; }
    bool IsKilled() const { return state_ == State::Killed; }
    // True once the tween has taken its start value.
    bool HasStarted() const { return started_; }
    State GetState() const { return state_; }
    Ease GetEase() const { return ease_; }
    bool IsUnscaled() const { return unscaled_; }
    float Delay() const { return delay_; }
    // Seconds of one play, delay excluded (a sequence: its length).
    virtual float Duration() const { return duration_; }
    // Delay plus duration: the room the tween takes in a sequence.
    float FullLength() const { return delay_ + Duration(); }
    bool HasTarget() const { return hasTarget_; }
    bool IsTarget(const Object* object) const;
    // True when the tween belongs to a sequence (the sequence drives it).
    bool IsNested() const { return nested_; }

    TweenWait WaitForCompletion() { return TweenWait(weak_from_this()); }

protected:
    explicit Tween(float duration);

    // Takes the start value (once, at the first update that reaches the tween's start).
    virtual void Begin() {}
    // Kill() of a running tween whose target is still there, just before it ends.
    virtual void Killed() {}
    // Writes the value for eased progress `e` (exactly 1 at the end).
    virtual void Apply(float /*e*/) {}
    // Plays to `t` seconds since the tween's own start, delay included.
    virtual void Render(float t);
    // After the tween ended either way: let go of what it captured.
    virtual void Ended() {}

    void StartOnce();
    void Finish();
    void EndQuietly();
    // Runs a user hook (getter, setter) guarded; an end inside it releases the hooks afterwards.
    template <class Fn>
    void CallHook(const char* where, Fn&& fn) {
        const bool outer = inHook_;  // a kill from inside a setter runs a hook within a hook
        inHook_ = true;
        Guarded(where, fn);
        inHook_ = outer;
        if (!outer && endPending_) {
            endPending_ = false;
            Ended();
        }
    }

    float duration_;
    Ease ease_ = kDefaultEase;

private:
    friend class Sequence;
    friend class TweenManager;

    // Entry point of every update: checks the target, then renders.
    void Goto(float t);
    bool TargetGone() const;
    void ReleaseHooks();

    float delay_ = 0;
    float elapsed_ = 0;
    bool unscaled_ = false;
    bool started_ = false;
    bool nested_ = false;
    bool inHook_ = false;
    bool endPending_ = false;
    State state_ = State::Pending;
    Ref<const Object> target_;
    bool hasTarget_ = false;
    std::function<void()> onComplete_;
};

namespace detail {
inline float LerpValue(float a, float b, float e) {
    return a + (b - a) * e;
}
inline Vec2 LerpValue(const Vec2& a, const Vec2& b, float e) {
    return a + (b - a) * e;
}
inline Vec3 LerpValue(const Vec3& a, const Vec3& b, float e) {
    return a + (b - a) * e;
}
inline Color LerpValue(const Color& a, const Color& b, float e) {
    return {LerpValue(a.r, b.r, e), LerpValue(a.g, b.g, e), LerpValue(a.b, b.b, e), LerpValue(a.a, b.a, e)};
}
}  // namespace detail

template <class T>
concept TweenValue = std::is_same_v<T, float> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
    std::is_same_v<T, Color>;

// A value moved from its start to `end` through a setter called at every update.
template <TweenValue T>
class ValueTween : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    ValueTween(Getter getter, Setter setter, T end, float duration)
        : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

    // Starts from `start` instead of reading the getter.
    ValueTween& From(T start) {
        start_ = start;
        hasFrom_ = true;
        return *this;
    }
    T StartValue() const { return start_; }
    T EndValue() const { return end_; }

protected:
    void Begin() override {
        if (!hasFrom_ && getter_) start_ = getter_();
    }
    void Apply(float e) override {
        if (setter_) setter_(e >= 1 ? end_ : detail::LerpValue(start_, end_, e));
    }
    void Ended() override {
        getter_ = nullptr;
        setter_ = nullptr;
    }

private:
    Getter getter_;
    Setter setter_;
    T start_{};
    T end_;
    bool hasFrom_ = false;
};

using FloatTween = ValueTween<float>;
using Vec2Tween = ValueTween<Vec2>;
using Vec3Tween = ValueTween<Vec3>;
using ColorTween = ValueTween<Color>;

// Shakes a vector around its start value: `round(vibrato × duration)` random offsets in the xy
// plane, each direction turned by up to `randomness` degrees from the previous one, the strength
// fading out linearly (when `fadeOut`), then back to exactly the start value. Linear by default.
class ShakeTween : public Tween {
public:
    using Getter = std::function<Vec3()>;
    using Setter = std::function<void(Vec3)>;
    ShakeTween(Getter getter, Setter setter, float duration, Vec2 strength, int vibrato, float randomness,
               bool fadeOut);
    Vec3 StartValue() const { return start_; }
    // The offsets chosen at the start (empty before).
    const std::vector<Vec3>& Offsets() const { return offsets_; }

protected:
    void Begin() override;
    void Apply(float e) override;
    void Killed() override;
    void Ended() override;

private:
    Getter getter_;
    Setter setter_;
    Vec2 strength_;
    int vibrato_;
    float randomness_;
    bool fadeOut_;
    Vec3 start_{0};
    std::vector<Vec3> offsets_;
};

// Members placed on one timeline and played on the sequence's own time base.
// Append: the member starts at the sequence's length so far. Join: it starts with the member added
// just before it (at 0 for the first). Intervals and callbacks are not members a Join can follow.
class Sequence : public Tween {
public:
    Sequence() : Tween(0) {}

    Sequence& Append(std::shared_ptr<Tween> tween);
    Sequence& Join(std::shared_ptr<Tween> tween);
    Sequence& AppendInterval(float seconds);
    // Runs `fn` when the timeline reaches the sequence's length so far.
    Sequence& AppendCallback(std::function<void()> fn);

    float Duration() const override;
    size_t MemberCount() const { return members_.size(); }
    // Start time of a member, or -1 when it is not one.
    float StartOf(const Tween& member) const;

protected:
    void Render(float t) override;
    void Killed() override;
    void Ended() override;

private:
    struct Member {
        std::shared_ptr<Tween> tween;
        float start;
    };
    bool Adopt(const std::shared_ptr<Tween>& tween);

    std::vector<Member> members_;
    float lastStart_ = 0;
    float intervalEnd_ = 0;
};

// The engine module that runs the tweens of one World.
class TweenManager : public Module {
public:
    explicit TweenManager(World& /*world*/) {}
    ~TweenManager() override;

    // The current World's manager.
    static TweenManager& Instance();
    static TweenManager* TryInstance();

    // Registers a new tween (the builders below do it).
    void Add(std::shared_ptr<Tween> tween);

    // Kills every tween without completing it (values stay, waits end; shakes go back).
    void KillAll();
    void KillAll(const Object* target);
    // Completes every running tween of `target`: jumps to the end, runs the callbacks.
    void CompleteAll(const Object* target);
    // Running tweens not inside a sequence.
    size_t ActiveCount() const;

    void Animate(float scaledDelta, float realDelta) override;
    void SceneUnloaded() override;
    int Order() const override { return -100; }

private:
    std::vector<std::shared_ptr<Tween>> Snapshot() const;
    // Kept out of Animate, so that a frame without tweens runs only its test.
    [[gnu::noinline]] void AdvanceTweens(float scaledDelta, float realDelta);

    std::vector<std::shared_ptr<Tween>> tweens_;  // creation order
};

// Builders: each makes a tween, registers it with the current World's manager and returns it.
namespace Tweens {

TweenManager& Manager();

template <TweenValue T>
std::shared_ptr<ValueTween<T>> To(std::type_identity_t<std::function<T()>> getter,
                                  std::type_identity_t<std::function<void(T)>> setter, T end,
                                  float duration) {
    auto t = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration);
    Manager().Add(t);
    return t;
}
// From an explicit start value (nothing is read).
template <TweenValue T>
std::shared_ptr<ValueTween<T>> FromTo(std::type_identity_t<std::function<void(T)>> setter, T start, T end,
                                      float duration) {
    auto t = To<T>(nullptr, std::move(setter), end, duration);
    t->From(start);
    return t;
}

std::shared_ptr<Sequence> NewSequence();

// World position of a transform (target: its entity).
std::shared_ptr<Vec3Tween> DoMove(Transform& transform, Vec3 end, float duration);
std::shared_ptr<Vec3Tween> DoMove(Entity& entity, Vec3 end, float duration);
std::shared_ptr<Vec3Tween> DoLocalMove(Transform& transform, Vec3 end, float duration);
std::shared_ptr<Vec3Tween> DoLocalMove(Entity& entity, Vec3 end, float duration);
// Alpha of a colour to `alpha`; red, green and blue stay as taken at the start.
std::shared_ptr<FloatTween> DoFade(std::function<Color()> getter, std::function<void(Color)> setter,
                                   float alpha, float duration);
// A fill amount to `end` (clamped to 0..1).
std::shared_ptr<FloatTween> DoFillAmount(std::function<float()> getter, std::function<void(float)> setter,
                                         float end, float duration);
// Shakes of any vector, of a transform's local position, and of its z rotation (strength in degrees).
std::shared_ptr<ShakeTween> DoShake(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                                    float duration, Vec2 strength, int vibrato = 10, float randomness = 90,
                                    bool fadeOut = true);
std::shared_ptr<ShakeTween> DoShakePosition(Transform& transform, float duration, float strength,
                                            int vibrato = 10, float randomness = 90, bool fadeOut = true);
std::shared_ptr<ShakeTween> DoShakeRotation(Transform& transform, float duration, float strength,
                                            int vibrato = 10, float randomness = 90, bool fadeOut = true);

}  // namespace Tweens

}  // namespace engine
