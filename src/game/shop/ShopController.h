#pragma once
// The catalogue shop: one tab of items at a time (one item type, in catalogue order, without
// what the player owns already), with the coin, experience and point balances. It lives in the
// persistent container, so it survives scene loads. Every completed purchase goes through
// PurchaseSuccessful, which records a durable item as bought or credits a pack.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/scene/Registry.h"
#include "game/shop/ItemCatalog.h"

namespace engine {
class Text;
}

namespace game {

class ShopController : public engine::Component {
  public:
    engine::Ref<engine::Entity> itemContainer;  // parent of the rows
    std::shared_ptr<const engine::Template> buyItemPrefab;
    engine::Ref<engine::Entity> shopCanvas;
    engine::Ref<engine::Entity> shopPanel;
    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::Text> xpText;
    engine::Ref<engine::Text> pointText;
    std::shared_ptr<ItemCatalog> itemCatalog;

    void Start() override;

    // Rebuilds the rows of the current tab, refreshes the balances and shows the shop. Stops a
    // running chapter popup first. The time scale is left alone.
    void OpenShop();
    void Open() { OpenShop(); }
    // Hides the shop and sets the time scale back to 1.
    void CloseShop();
    void SetItemTab(ItemType itemType) { _itemType = itemType; }
    // The grant: a blade, avatar or background is recorded as bought, a pack credits its
    // balance; then the shop is rebuilt. An id that matches no item is logged and changes nothing.
    void PurchaseSuccessful(const std::string& id);
    void PurchaseFailed(const std::string& id);
    // Whether PurchaseSuccessful can grant this id (checked before any price is taken).
    bool CanGrant(const std::string& id) const;

    // Writes the coin, experience and point balances into their labels.
    void UpdateUiText();

    ItemType CurrentDisplayedItemType() const { return _itemType; }
    const std::vector<ItemRef>& Items() const { return _items; }

  private:
    ENGINE_REFLECT_FRIEND(ShopController);

    std::vector<ItemRef> FilterItem() const;
    const Item* FindItem(const std::string& id) const;

    std::vector<ItemRef> _items;  // the catalogue's items, from the first frame on
    ItemType _itemType = ItemType::Blade;
};

}  // namespace game
