#pragma once
// Easing curves of the tween library: progress in [0, 1] to eased progress (0 at 0, 1 at 1).
namespace engine {

enum class Ease {
    Linear,
    OutQuad,   // 1 - (1 - t)^2, the default of every tween
    OutQuint,  // 1 - (1 - t)^5
};

constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress; t is clamped to [0, 1] and the ends are exact.
float EaseValue(Ease ease, float t);

}  // namespace engine
