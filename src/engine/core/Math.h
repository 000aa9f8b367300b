#pragma once
// Value types shared by the engine and the game: vectors, colours, gradients, ranges.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Grey() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color Cyan() { return {0, 1, 1, 1}; }
    static Color Lerp(const Color& a, const Color& b, float t);
    friend bool operator==(const Color&, const Color&) = default;
};

// A colour gradient: colour keys and alpha keys at times 0..1, blended linearly.
struct Gradient {
    struct ColorKey {
        Color color;
        float time = 0;
        friend bool operator==(const ColorKey&, const ColorKey&) = default;
    };
    struct AlphaKey {
        float alpha = 1;
        float time = 0;
        friend bool operator==(const AlphaKey&, const AlphaKey&) = default;
    };
    std::vector<ColorKey> colorKeys;
    std::vector<AlphaKey> alphaKeys;

    Color Evaluate(float t) const;
    friend bool operator==(const Gradient&, const Gradient&) = default;
};

// A designer range (min, max), drawn from with Random::Range.
struct FloatRange {
    float min = 0;
    float max = 0;
    friend bool operator==(const FloatRange&, const FloatRange&) = default;
};

// Sums of stored 32-bit values (balances, counts) wrap around at the ends, as the stored
// integers do, instead of being undefined.
constexpr int32_t WrappingAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t WrappingSubtract(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// Rotation of `degrees` about the z axis.
Quat RotationZ(float degrees);
// The z rotation of a quaternion, in degrees in [0, 360).
float EulerZ(const Quat& q);

}  // namespace engine
