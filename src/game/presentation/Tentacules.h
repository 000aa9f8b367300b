#pragma once
// A trailing line: point 0 sits on the head (targetDir); each further point follows the one
// before it, offset along the head's right direction by targetDist, with critically damped
// smoothing over smoothSpeed seconds.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/LineRenderer.h"
#include "game/presentation/DesignerError.h"

namespace game {

class Tentacules : public engine::Component {
  public:
    int length = 0;
    engine::Ref<engine::LineRenderer> lineRend;
    std::vector<engine::Vec3> segmentPoses;
    std::vector<engine::Vec3> segmentV;
    engine::Ref<engine::Entity> targetDir;
    float targetDist = 0;
    float smoothSpeed = 0;

    void Start() override;
    void Update() override;

    // Moves `current` toward `target` like a critically damped spring that settles in about
    // `smoothTime` seconds; `velocity` carries over between calls.
    static engine::Vec3 SmoothDamp(const engine::Vec3& current, const engine::Vec3& target,
                                   engine::Vec3& velocity, float smoothTime, float deltaTime);

  private:
    bool Usable();
    bool started_ = false;
    DesignerError error_;
};

}  // namespace game
