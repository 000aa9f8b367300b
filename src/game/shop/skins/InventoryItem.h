#pragma once
// One cell of the skin inventory: the skin's title and picture; the picture's tint marks the
// chosen line and bomb.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shop/skins/Slot.h"

namespace game {

class InventoryItem : public engine::Component {
  public:
    static constexpr engine::Color kSelectedTint{0.5f, 0.5f, 0.5f, 1};

    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Image> imageField;
    SlotPtr slot;  // none for a cell that was never filled

    void SetData(const SlotPtr& _slot);
    // The cell's button: chooses this cell's skin.
    void SelectItem();
    void SetSelected();
    void Unselect();
};

}  // namespace game
