/*
 * Simulates a chain of points and hands it to a line renderer. Start sizes the position and
 * velocity lists from length, and Update then moves the chain from the head outwards, each point
 * through SmoothDamp. The velocities in segmentV must last from frame to frame, as the smoothing
 * builds on them.
 */
#include "game/presentation/Tentacules.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/Registry.h"

namespace game {

ENGINE_REGISTER_COMPONENT(Tentacules) {
    t.Field("length", &Tentacules::length);
    t.Field("lineRend", &Tentacules::lineRend);
    t.Field("targetDir", &Tentacules::targetDir);
    t.Field("targetDist", &Tentacules::targetDist);
    t.Field("smoothSpeed", &Tentacules::smoothSpeed);
}

bool Tentacules::Usable() {
    if (length < 1) return error_.Report(*this, "Tentacules", "length must be at least 1");
    if (!lineRend) return error_.Report(*this, "Tentacules", "no line renderer (lineRend)");
    if (!targetDir) return error_.Report(*this, "Tentacules", "no head (targetDir)");
    return true;
}

void Tentacules::Start() {
    if (!Usable()) return;
    lineRend->SetPositionCount(length);
    // Points start at the world origin, so in the first frames the tail travels from there to the
    // head.
    segmentPoses.assign(static_cast<size_t>(length), engine::Vec3(0));
    segmentV.assign(static_cast<size_t>(length), engine::Vec3(0));
    started_ = true;
}

void Tentacules::Update() {
    // started_ stays false after a refused Start, which keeps Update from indexing empty lists.
    if (!started_ || !Usable()) return;
    const engine::Transform& head = targetDir->GetTransform();
    const engine::Vec3 offset = head.Right() * targetDist;
    const float dt = engine::Time::DeltaTime();
    segmentPoses[0] = head.Position();
    // Point i - 1 has already moved in this pass, so each point chases its neighbour's new
    // position.
    for (size_t i = 1; i < segmentPoses.size(); ++i)
        segmentPoses[i] = SmoothDamp(segmentPoses[i], segmentPoses[i - 1] + offset, segmentV[i], smoothSpeed, dt);
    lineRend->SetPositions(segmentPoses);
}

engine::Vec3 Tentacules::SmoothDamp(const engine::Vec3& current, const engine::Vec3& target,
                                    engine::Vec3& velocity, float smoothTime, float deltaTime) {
    // The floor keeps the next division away from zero.
    smoothTime = std::max(0.0001f, smoothTime);
    // For smoothTime 0.5 and deltaTime 0.1, omega is 4, x is 0.4 and decay is about 0.67.
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A close approximation of exp(-x) that stays stable for large steps.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const engine::Vec3 change = current - target;
    const engine::Vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    engine::Vec3 result = target + (change + temp) * decay;
    // Never overshoot the target.
    if (glm::dot(target - current, result - target) > 0) {
        // Going from 0 to 1 with a result of 1.1, the product is 1 * 0.1, above zero, so the point
        // has passed the target.
        result = target;
        velocity = deltaTime > 0 ? (result - target) / deltaTime : engine::Vec3(0);
    }
    return result;
}

}  // namespace game
