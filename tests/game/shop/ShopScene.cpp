/*
 * Builds the shop and the inventory as one tree of entities, wires both controllers to it and
 * reads the resulting lists back for the tests. Build creates the entities, hands them to the
 * controllers and then copies the same references into the ShopScene, so a test and the game code
 * look at the same objects. The row queries walk the list containers on each call, so they follow
 * every rebuild without keeping any state.
 */
#include "game/shop/ShopScene.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/shop/BuyItemData.h"
#include "game/shop/BuyItemTabSwitch.h"
#include "game/shop/EquipItemData.h"
#include "game/shop/SelectableData.h"
#include "support/SceneFields.h"

namespace shop_test {

using engine::Entity;

// The purchase number is cast without a range check, so the caller must pass a value PurchaseType
// has. Rewards and the sprite keep the defaults of Item and are set afterwards by the tests that
// need them.
game::Item MakeItem(std::string id, game::ItemType type, int purchase, float price, int ads) {
    game::Item item;
    item.itemId = std::move(id);
    item.itemType = type;
    item.purchaseType = static_cast<game::PurchaseType>(purchase);
    item.price = price;
    item.adWatchAmount = ads;
    return item;
}

namespace {
Entity& Ui(engine::World& w, const std::string& name, Entity* parent, bool active = true) {
    Entity& e = w.CreateEntity(name, parent);
    e.AddComponent<engine::UiRect>();
    e.SetActive(active);
    return e;
}
engine::Text& Label(engine::World& w, const std::string& name, Entity* parent) {
    return Ui(w, name, parent).AddComponent<engine::Text>();
}
// Collects the children that carry a T, in list order. Rows replaced by a rebuild stay in the tree
// until the end of the frame, so those being destroyed are skipped, or a list read right after
// opening would count them. Only the child's own active flag is tested, so the rows are found
// under a closed canvas too. A null parent gives an empty list.
template <class T>
std::vector<T*> Live(const engine::Ref<Entity>& parent) {
    std::vector<T*> out;
    if (!parent) return out;
    for (Entity* child : parent->Children())
        if (!child->IsBeingDestroyed() && child->ActiveSelf())
            if (T* c = child->GetComponent<T>()) out.push_back(c);
    return out;
}
}  // namespace

// Call it once per ShopScene: the tabs are appended to shopTabs, so a second call would leave
// twelve of them, the first six from the older tree.
void ShopScene::Build(engine::World& w) {
    Entity& root = w.CreateEntity("PersistentContainer");
    auto& pc = root.AddComponent<game::PersistentContainer>();

    Entity& shopEntity = w.CreateEntity("Shop", &root);
    auto& s = shopEntity.AddComponent<game::ShopController>();
    Entity& sc = w.CreateEntity("ShopCanvas", &shopEntity);
    // Canvas and panel both start hidden, so a test that finds them active knows the controller
    // showed them.
    sc.SetActive(false);
    Entity& sp = Ui(w, "ShopPanel", &sc, false);
    Entity& tabs = Ui(w, "Tabs", &sp);
    // The tab number is cast to the item type, which keeps the index in shopTabs equal to the
    // type's value.
    for (int t = 0; t < 6; ++t) {
        Entity& tab = Ui(w, "Tab" + std::to_string(t), &tabs);
        tab.AddComponent<engine::Image>();
        tab.AddComponent<game::BuyItemTabSwitch>().itemType = static_cast<game::ItemType>(t);
        shopTabs.emplace_back(&tab);
    }
    Entity& rows = Ui(w, "ItemContainer", &sp);
    s.itemContainer = &rows;
    s.shopCanvas = &sc;
    s.shopPanel = &sp;
    s.coinText = &Label(w, "CoinText", &sp);
    s.xpText = &Label(w, "XpText", &sp);
    s.pointText = &Label(w, "PointText", &sp);
    // Both controllers share the test's own catalogue object, not a copy, so items put into it
    // before the shop reads them are seen by both.
    s.itemCatalog = catalog;
    // The row template is named in JSON text and set through the field's name, so the rows are
    // built from the game's own template.
    testing_support::SetFields(s, R"({"buyItemPrefab": "@templates/shop_row"})");

    Entity& inventoryEntity = w.CreateEntity("Inventory", &root);
    auto& inv = inventoryEntity.AddComponent<game::InventoryController>();
    Entity& ic = w.CreateEntity("InventoryCanvas", &inventoryEntity);
    ic.SetActive(false);
    Entity& ip = Ui(w, "InventoryPanel", &ic, false);
    Entity& irows = Ui(w, "ItemContainer", &ip);
    Entity& gp = Ui(w, "SelectableDataPanel", &ic, false);
    Entity& cells = Ui(w, "SelectableDataContainer", &gp);
    inv.itemContainer = &irows;
    inv.inventoryCanvas = &ic;
    inv.inventoryPanel = &ip;
    inv.coinText = &Label(w, "CoinText", &ip);
    inv.xpText = &Label(w, "XpText", &ip);
    inv.pointText = &Label(w, "PointText", &ip);
    inv.selectableDataContainer = &cells;
    inv.selectableDataPanel = &gp;
    inv.itemCatalog = catalog;
    testing_support::SetFields(inv, R"({"equipItemPrefab": "@templates/inventory_row",
                                        "selectableDataPrefab": "@templates/background_cell"})");
    pc.shopController = &s;
    pc.inventoryController = &inv;

    // From here on the members point at the live objects. Before Build they are empty, and
    // ShopRows and InventoryRows then return nothing.
    container = &pc;
    shop = &s;
    inventory = &inv;
    shopCanvas = &sc;
    shopPanel = &sp;
    shopRows = &rows;
    inventoryCanvas = &ic;
    inventoryPanel = &ip;
    inventoryRows = &irows;
    gridPanel = &gp;
    grid = &cells;
    coinText = s.coinText;
    xpText = s.xpText;
    pointText = s.pointText;
    inventoryCoinText = inv.coinText;
    inventoryXpText = inv.xpText;
    inventoryPointText = inv.pointText;
}

std::vector<game::BuyItemData*> ShopScene::ShopRows() const {
    return Live<game::BuyItemData>(shopRows);
}

std::vector<std::string> ShopScene::ShopTitles() const {
    std::vector<std::string> out;
    for (auto* row : ShopRows()) out.push_back(row->GetItem()->itemId);
    return out;
}

// Returns the first live row with this id, or null. The pointer is good only until the list is
// rebuilt, so look it up again after each opening.
game::BuyItemData* ShopScene::ShopRow(const std::string& id) const {
    for (auto* row : ShopRows())
        if (row->GetItem()->itemId == id) return row;
    return nullptr;
}

std::vector<game::EquipItemData*> ShopScene::InventoryRows() const {
    return Live<game::EquipItemData>(inventoryRows);
}

std::vector<std::string> ShopScene::InventoryTitles() const {
    std::vector<std::string> out;
    for (auto* row : InventoryRows()) out.push_back(row->Item()->itemId);
    return out;
}

// Works like ShopRow on the inventory list, with the same null result and the same short life of
// the pointer.
game::EquipItemData* ShopScene::InventoryRow(const std::string& id) const {
    for (auto* row : InventoryRows())
        if (row->Item()->itemId == id) return row;
    return nullptr;
}

}  // namespace shop_test
