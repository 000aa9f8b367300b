#pragma once
// A button action linked to a ProgressBar; Click changes nothing.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/presentation/ProgressBar.h"

namespace game {

class LevelUp : public engine::Component {
  public:
    engine::Ref<ProgressBar> bar;

    void Click() {}
};

}  // namespace game
