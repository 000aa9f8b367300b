#pragma once
// Animation clips of keyframed properties (position, anchored position, scale, rotation,
// colour alpha, active flag) with events that call a bound action at their time; an Animator
// with named states and triggers, on scaled time unless set to real time; a clip player that
// plays a clip by name.
//
// Clips are designer assets, "asset:anim/NAME.json":
//   {"name": "FadeOut", "length": 1, "loop": false,
//    "curves": [{"path": "", "property": "alpha", "keys": [{"time": 0, "value": [0]}, {"time": 1, "value":
//    [1]}]}], "events": [{"time": 1, "method": "OnFadeComplete"}]}
// `path` is a child path from the animated entity ("" = itself). Values: position and
// anchoredPosition [x, y] or [x, y, z]; scale [s] (uniform), [x, y] or [x, y, z]; rotation [z
// degrees]; alpha [a] (of the Graphic, else the SpriteRenderer, on the target); active [0 or 1]
// (stepped). Keys are blended linearly and hold their end values outside their times.
// An event calls the named action on every component of the animated entity that has it
// (with `arg` when given), once each time playback passes its time.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/FieldCodec.h"

namespace engine {

struct AnimationKey {
    float time = 0;
    std::vector<float> value;  // 1 to 3 numbers, by property
    static void Reflect(RecordBuilder<AnimationKey>& b);
};

struct AnimationCurve {
    std::string path;      // child path from the animated entity ("" = itself)
    std::string property;  // "position", "anchoredPosition", "scale", "rotation", "alpha", "active"
    std::vector<AnimationKey> keys;
    static void Reflect(RecordBuilder<AnimationCurve>& b);
    // The curve's value at `time` (linear between keys; "active" steps).
    std::vector<float> Evaluate(float time) const;
};

struct AnimationEvent {
    float time = 0;
    std::string method;  // an action on the animated entity's components
    Json arg;
    static void Reflect(RecordBuilder<AnimationEvent>& b);
};

class AnimationClip {
  public:
    static constexpr const char* AssetKind = "animation";
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;
    static void Reflect(RecordBuilder<AnimationClip>& b);

    // Parses a clip from JSON, reporting every problem to `errors` ("path: message").
    static std::shared_ptr<AnimationClip> FromJson(const Json& j, std::vector<std::string>& errors);
};

// Plays one clip on an entity: writes the curves and fires the events as time passes.
class ClipPlayback {
  public:
    void Start(std::shared_ptr<AnimationClip> clip);
    void Stop();
    // Advances by `delta`; `owner` is the animating component (its entity is animated). Stops
    // early when an event or a curve disables the owner or starts another clip.
    void Advance(Component& owner, float delta);
    const std::shared_ptr<AnimationClip>& Clip() const { return clip_; }
    float Time() const { return time_; }
    bool Finished() const { return finished_; }

  private:
    void Sample(Entity& root);
    bool FireEvents(Component& owner, float from, float to, bool inclusiveStart);

    std::shared_ptr<AnimationClip> clip_;
    float time_ = 0;
    bool started_ = false;
    bool finished_ = false;
    unsigned generation_ = 0;
    std::vector<bool> warned_;  // per curve: its target was reported missing
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    std::string next;  // state that follows when the clip ends ("" = stay)
    static void Reflect(RecordBuilder<AnimatorState>& b);
};

struct AnimatorTransition {
    std::string from;  // "" = any state
    std::string trigger;
    std::string to;
    static void Reflect(RecordBuilder<AnimatorTransition>& b);
};

// Enters its first state when enabled. A trigger stays set until a transition from the
// current state (or from any state) consumes it; a state whose clip ends moves to `next`.
class Animator : public Component {
  public:
    std::vector<AnimatorState> states;  // the first is the entry state
    std::vector<AnimatorTransition> transitions;
    bool realTime = false;

    void SetTrigger(const std::string& trigger);
    void ResetTrigger(const std::string& trigger);
    // Enters a state by its name (or the state playing a clip of that name) from its start.
    void Play(const std::string& stateOrClip);
    const std::string& CurrentState() const { return current_; }
    float StateTime() const { return playback_.Time(); }

    void OnEnable() override;

    // Advanced by the animation module.
    void Advance(float scaledDelta, float realDelta);

  private:
    bool Enter(const std::string& state);

    std::string current_;
    ClipPlayback playback_;
    std::vector<std::string> triggers_;
};

// Plays clips by name on its entity (a simple clip player).
class Animation : public Component {
  public:
    std::vector<std::shared_ptr<AnimationClip>> clips;
    bool playAutomatically = false;
    bool realTime = false;
    bool Play(const std::string& clipName);
    bool IsPlaying() const { return playback_.Clip() != nullptr && !playback_.Finished(); }
    void OnEnable() override;
    void Advance(float scaledDelta, float realDelta);

  private:
    ClipPlayback playback_;
};

}  // namespace engine
