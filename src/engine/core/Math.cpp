/*
 * Blends colours, samples gradients and converts between z angles and quaternions. A gradient's
 * colour and alpha tracks are sampled separately by one template, so their keys need not share
 * times.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace {
// Keys must be in ascending time. Outside their span the nearest end key holds; with no keys the
// fallback is returned. Between keys at 0.2 and 0.6, t = 0.3 gives f = 0.25.
template <class Key, class Get>
auto Sample(const std::vector<Key>& keys, float t, Get get, decltype(get(keys[0])) fallback) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            float span = b.time - a.time;
            float f = span > 0 ? (t - a.time) / span : 1.0f;
            auto va = get(a);
            auto vb = get(b);
            return va + (vb - va) * f;
        }
    }
    return get(keys.back());
}
}  // namespace

Color Gradient::Evaluate(float t) const {
    glm::vec3 rgb = Sample(
        colorKeys, t, [](const ColorKey& k) { return glm::vec3(k.color.r, k.color.g, k.color.b); },
        glm::vec3(1, 1, 1));
    float alpha = Sample(alphaKeys, t, [](const AlphaKey& k) { return k.alpha; }, 1.0f);
    return {rgb.x, rgb.y, rgb.z, alpha};
}

Quat RotationZ(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }

float EulerZ(const Quat& q) {
    float z = glm::degrees(std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)));
    // atan2 yields -180 to 180, so -90 becomes 270.
    return z < 0 ? z + 360.0f : z;
}

}  // namespace engine
