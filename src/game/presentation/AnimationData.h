#pragma once
// The designer data of a slide animation: steps (holders) of element moves, what starts it and
// what is done after it. The enumerations are stored in the scenes as these integers.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/FieldCodec.h"
#include "engine/ui/UiRect.h"

namespace game {

enum class AnimationPlayType {
    AutomaticallyOnObjectEnable = 0,
    ManuallyCalledFromScript = 1,
};

enum class ActionAfterAnimationFinished {
    EnableObject = 0,
    DisableObject = 1,
    DoNothing = 2,
};

// One element move: the element's anchored position goes from startPosition to endPosition.
struct AnimationData {
    engine::Ref<engine::UiRect> element;
    engine::Vec3 startPosition{0, 0, 0};
    engine::Vec3 endPosition{0, 0, 0};

    static void Reflect(engine::RecordBuilder<AnimationData>& b) {
        b.Field("element", &AnimationData::element);
        b.Field("startPosition", &AnimationData::startPosition);
        b.Field("endPosition", &AnimationData::endPosition);
    }
};

// One step: every move of the step starts together and lasts `duration`. A simultaneous step
// starts with the step before it; otherwise it starts when everything before it has ended.
struct AnimationHolder {
    std::string name;  // a label for the designer
    float duration = 0;
    bool playSimultaneously = false;
    std::vector<AnimationData> animationData;

    static void Reflect(engine::RecordBuilder<AnimationHolder>& b) {
        b.Field("name", &AnimationHolder::name);
        b.Field("duration", &AnimationHolder::duration);
        b.Field("playSimultaneously", &AnimationHolder::playSimultaneously);
        b.Field("animationData", &AnimationHolder::animationData);
    }
};

}  // namespace game
