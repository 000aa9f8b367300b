#pragma once
// Shows in a level what the player equipped: the blade's colours on the swipe line, the avatar,
// and the background chosen for the chapter and level being played. Applied on the first frame
// and again whenever the inventory announces a change, so that equipping from inside the level
// shows at once. Its two buttons freeze time and open the shop or the inventory.
#include <memory>

#include "engine/core/Component.h"
#include "engine/scene/Registry.h"
#include "game/shop/ItemCatalog.h"

namespace engine {
class Image;
class LineRenderer;
}  // namespace engine

namespace game {

class LevelDetails : public engine::Component {
  public:
    engine::Ref<engine::Image> avatarImg;
    // The level's picture box; it is left disabled in the scene, so it draws nothing until a
    // background is chosen for this chapter and level.
    engine::Ref<engine::Image> backgroundSprite;
    engine::Ref<engine::LineRenderer> bladeLine;
    std::shared_ptr<ItemCatalog> itemCatalog;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void OpenShop();
    void OpenInventory();

  private:
    ENGINE_REFLECT_FRIEND(LevelDetails);

    void UpdateEquipData();

    int listener_ = 0;
};

}  // namespace game
