#pragma once
// Shows the saved experience on a bar (filling up over 3 seconds) and the saved experience,
// star count and points on three labels, once, when its scene starts.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class XpManager : public engine::Component {
  public:
    engine::Ref<engine::Image> xpBarFill;
    int32_t maxXp = 1000000;
    engine::Ref<engine::Text> xpText;
    engine::Ref<engine::Text> starText;
    engine::Ref<engine::Text> pointText;

    void Start() override;
    // Stops every running tween of the game, not only this bar's.
    void OnDestroy() override;
};

}  // namespace game
