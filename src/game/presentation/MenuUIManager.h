#pragma once
// Ties the main menu to the rest of the game: shows the second coin balance, opens the shop and
// the inventory kept in the persistent container, adds 500 to the second balance from a button,
// and erases the whole store when the key C is pressed (a copy of the store is kept first).
#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace game {

class MenuUIManager : public engine::Component {
  public:
    engine::Ref<engine::Text> MoneyText;  // written once, on the first frame

    void Start() override;
    void Update() override;

    void addmoney();
    void OpenShop();
    void OpenInventory();
};

}  // namespace game
