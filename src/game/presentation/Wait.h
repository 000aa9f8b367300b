#pragma once
// The timed scene change: from its first frame it waits `waitTime` scaled seconds, then loads
// the play scene (build index 1). Leaving the scene first ends the wait with it.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class Wait : public engine::Component {
  public:
    float waitTime = 12;

    void Start() override;

  private:
    engine::Routine waitAsecond();
};

}  // namespace game
