#pragma once
// Animation clips of keyframed properties (position, scale, colour alpha, active flag) with
// events that call a bound action at their time; an Animator with named states and triggers,
// on scaled time unless set to real time; playing a clip by name.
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
};

struct AnimationCurve {
    std::string path;      // child path from the animated entity ("" = itself)
    std::string property;  // "position", "anchoredPosition", "scale", "alpha", "active"
    std::vector<AnimationKey> keys;
};

struct AnimationEvent {
    float time = 0;
    std::string method;  // an action on the animated entity's components
    Json arg;
};

class AnimationClip {
public:
    static constexpr const char* AssetKind = "animation";
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    std::string next;  // state that follows when the clip ends ("" = stay)
};

struct AnimatorTransition {
    std::string from;  // "" = any state
    std::string trigger;
    std::string to;
};

class Animator : public Component {
public:
    std::vector<AnimatorState> states;  // the first is the entry state
    std::vector<AnimatorTransition> transitions;
    bool realTime = false;

    void SetTrigger(const std::string& trigger);
    void Play(const std::string& stateOrClip);
    const std::string& CurrentState() const { return current_; }
    float StateTime() const { return time_; }

    void OnEnable() override;

    // Advanced by the animation module.
    void Advance(float scaledDelta, float realDelta);

private:
    std::string current_;
    float time_ = 0;
    std::vector<std::string> triggers_;
};

// Plays clips by name on its entity (a simple clip player).
class Animation : public Component {
public:
    std::vector<std::shared_ptr<AnimationClip>> clips;
    bool playAutomatically = false;
    bool realTime = false;
    bool Play(const std::string& clipName);
    bool IsPlaying() const { return playing_ != nullptr; }
    void OnEnable() override;
    void Advance(float scaledDelta, float realDelta);

private:
    std::shared_ptr<AnimationClip> playing_;
    float time_ = 0;
};

}  // namespace engine
