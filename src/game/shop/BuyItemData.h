#pragma once
// One row of the shop: the item's title, picture and price caption, and its buy button.
#include <string>

#include "engine/core/Component.h"
#include "engine/scene/Registry.h"
#include "game/shop/ItemCatalog.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class ShopController;

class BuyItemData : public engine::Component {
  public:
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Image> itemImage;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Button> buyButton;

    void Init(engine::Ref<ShopController> shopController, ItemRef item);
    void SetItem(ItemRef item);
    // The button's action: pays with coins, or starts a rewarded advertisement.
    void BuyItem();
    // One completed advertisement view of this row's item.
    void OnAdWatched();

    std::string GetPriceText() const;
    std::string GetPriceTextInCaseOfAdvertisement() const;

    // The completion of a view: needs only the item and its shop, so it still works when the
    // row is gone (every opening of the shop rebuilds the rows).
    static void OnAdWatched(const engine::Ref<ShopController>& shop, const ItemRef& item);

    const ItemRef& GetItem() const { return _item; }

  private:
    ENGINE_REFLECT_FRIEND(BuyItemData);

    void UpdateUi();
    void BuyWithCoins();
    void BuyWithAdvertisement();

    ItemRef _item;
    engine::Ref<ShopController> _shopController;
};

}  // namespace game
