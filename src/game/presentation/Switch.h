#pragma once
// A carousel of at least three backgrounds. Next and Previous show the background at the
// position before the step, then step and log the new position; every frame keeps the position
// within 0 to 2 and, at 0, shows the first background (the others are left as they are).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/presentation/DesignerError.h"

namespace game {

class Switch : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Entity>> background;
    int index = 0;

    void Start() override;
    void Update() override;
    void Next();
    void Previous();

  private:
    // At least three backgrounds, none missing (reported once otherwise).
    bool Usable();
    // Hides every background and shows the one at `index`; false when `index` is outside the list.
    bool ShowOnlyCurrent();
    DesignerError error_;
};

}  // namespace game
