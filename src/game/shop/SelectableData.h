#pragma once
// One cell of the inventory's background grid: a chapter and a level, and a toggle that says
// whether the grid's background is chosen for them.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/scene/Registry.h"
#include "game/shop/ItemCatalog.h"

namespace engine {
class Text;
class Toggle;
}  // namespace engine

namespace game {

class SelectableData : public engine::Component {
  public:
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Toggle> toggle;

    // Labels the cell "Chapter c" over "Level l" and sets the toggle (its bound listeners hear it).
    void Init(ItemRef item, int32_t chapterNo, int32_t levelNo, bool isEquipped);

    int32_t ChapterNo() const { return _chapterNo; }
    int32_t LevelNo() const { return _levelNo; }
    const ItemRef& Item() const { return _item; }
    // Whether the toggle is on now.
    bool IsSelected() const;

  private:
    ENGINE_REFLECT_FRIEND(SelectableData);

    int32_t _chapterNo = 0;
    int32_t _levelNo = 0;
    bool _isEquipped = false;
    ItemRef _item;
};

}  // namespace game
