/*
 * Fills one grid cell and reads the choice back from the live toggle, which may have changed since
 * Init.
 */
#include "game/shop/SelectableData.h"

#include "engine/core/Text.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"

namespace game {

ENGINE_REGISTER_COMPONENT(SelectableData) {
    t.Field("titleText", &SelectableData::titleText);
    t.Field("toggle", &SelectableData::toggle);
}

void SelectableData::Init(ItemRef item, int32_t chapterNo, int32_t levelNo, bool isEquipped) {
    _item = std::move(item);
    _chapterNo = chapterNo;
    _levelNo = levelNo;
    // Holds the state given at Init; later toggling does not update it.
    _isEquipped = isEquipped;
    if (titleText) titleText->SetText(engine::text::Format("Chapter {0}\nLevel {1}", chapterNo, levelNo));
    if (toggle) toggle->SetIsOn(isEquipped);
}

bool SelectableData::IsSelected() const {
    // A cell without a toggle counts as not selected.
    return toggle && toggle->IsOn();
}

}  // namespace game
