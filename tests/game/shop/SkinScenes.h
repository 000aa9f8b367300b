#pragma once
// Skin-shop scenes built in code: a grid of real entries (title label, picture, price caption,
// buy button), the boot scene holding the registry and its bootstrap, and a menu scene with a
// copy of the grid, the hub and the purchase panel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/presentation/Wait.h"
#include "game/shop/skins/BuyItemPanel.h"
#include "game/shop/skins/ShopManager.h"
#include "game/shop/skins/SkinsManager.h"
#include "game/shop/skins/SkinsSender.h"
#include "support/SceneFields.h"
#include "support/TestWorld.h"

namespace skins_test {

struct Entry {
    std::string kind;  // "LineItem", "BombItem", "BackgroundItem", "LogoItem", "" (no entry) or "A+B"
    int price = 0;
    bool free = false;
};

inline std::shared_ptr<engine::Sprite> Picture(uint32_t rgba) {
    return engine::Sprite::FromPixels(2, 2, {rgba, rgba, rgba, rgba});
}

inline std::string Title(size_t i) {
    return "Skin " + std::to_string(i);
}

// A grid under `parent` (whose path is `parentPath`) with one child per entry, numbered in order.
inline engine::Entity& BuildGrid(engine::World& w, engine::Entity* parent, const std::string& parentPath,
                                 const std::vector<Entry>& entries) {
    engine::Entity& grid = w.CreateEntity("Grid", parent);
    const std::string gridPath = parentPath.empty() ? "Grid" : parentPath + "/Grid";
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string name = "Entry" + std::to_string(i);
        engine::Entity& e = w.CreateEntity(name, &grid);
        w.CreateEntity("Title", &e).AddComponent<engine::Text>().SetText(Title(i));
        w.CreateEntity("Price", &e).AddComponent<engine::Text>();
        w.CreateEntity("Picture", &e).AddComponent<engine::Image>().sprite = Picture(0x102030FF + (i << 8));
        w.CreateEntity("Buy", &e).AddComponent<engine::Button>();
        // "A+B" puts several entry kinds on one child, in that order.
        std::string kinds = entries[i].kind;
        while (!kinds.empty()) {
            const size_t plus = kinds.find('+');
            const std::string kind = kinds.substr(0, plus);
            kinds = plus == std::string::npos ? "" : kinds.substr(plus + 1);
            const engine::TypeInfo* type = engine::Registry::Find(kind);
            if (!type) {
                ADD_FAILURE() << "no component type " << kind;
                continue;
            }
            engine::Component& c = e.AttachComponent(type->create());
            const std::string path = gridPath + "/" + name;
            testing_support::SetFields(
                c, R"({"price": )" + std::to_string(entries[i].price) + R"(, "isUnlockedAtStart": )" +
                       (entries[i].free ? "true" : "false") + R"(, "titleText": "#)" + path +
                       R"(/Title", "priceText": "#)" + path + R"(/Price", "imageField": "#)" + path +
                       R"(/Picture", "shopGrid": "#)" + gridPath + R"("})");
        }
    }
    return grid;
}

// Ids 0 to 5: 1 (a line) and 3 (a bomb) are free, 5 is a logo.
inline std::vector<Entry> SixSkins() {
    return {{"LineItem", 100},     {"LineItem", 0, true}, {"BombItem", 200},
            {"BombItem", 0, true}, {"LineItem", 300},     {"LogoItem"}};
}

// Build list: 0 "Boot" (registry, bootstrap, a Wait fallback), 1 "Classique" (empty), then
// "MainMenu" built by `menu` (empty when not given).
inline void SetScenes(testing_support::TestWorld& tw, std::vector<Entry> bootGrid,
                      std::function<void(engine::World&)> menu = {}) {
    std::vector<engine::SceneEntry> list;
    list.push_back({"Boot", std::make_shared<engine::CodeScene>([bootGrid](engine::World& w) {
                        BuildGrid(w, nullptr, "", bootGrid);
                        w.CreateEntity("SkinsManager").AddComponent<game::SkinsManager>();
                        auto& sender = w.CreateEntity("SkinsSender").AddComponent<game::SkinsSender>();
                        testing_support::SetFields(sender, R"({"grid": "#Grid"})");
                        w.CreateEntity("Wait").AddComponent<game::Wait>().waitTime = 12;
                    })});
    list.push_back({"Classique", std::make_shared<engine::CodeScene>([](engine::World&) {})});
    list.push_back({"MainMenu", std::make_shared<engine::CodeScene>([menu](engine::World& w) {
                        if (menu) menu(w);
                    })});
    tw->SetBuildList(list);
}

// The menu's skin shop: a copy of the grid, the hub, the registry component and the purchase
// panel (active at load) with its error message.
inline std::function<void(engine::World&)> ShopMenu(std::vector<Entry> grid) {
    return [grid](engine::World& w) {
        engine::Entity& shop = w.CreateEntity("Shop");
        BuildGrid(w, &shop, "Shop", grid);
        w.CreateEntity("SkinsManager").AddComponent<game::SkinsManager>();
        engine::Entity& panel = w.CreateEntity("BuyItemPanel");
        w.CreateEntity("Icon", &panel).AddComponent<engine::Image>();
        w.CreateEntity("PriceLabel", &panel).AddComponent<engine::Text>();
        w.CreateEntity("ErrorMsg", &panel).SetActive(false);
        testing_support::SetFields(
            panel.AddComponent<game::BuyItemPanel>(),
            R"({"icon": "#BuyItemPanel/Icon:Image", "price": "#BuyItemPanel/PriceLabel",
                                       "errorMsg": "#BuyItemPanel/ErrorMsg"})");
        testing_support::SetFields(w.CreateEntity("ShopManager").AddComponent<game::ShopManager>(),
                                   R"({"buyMenu": "#BuyItemPanel"})");
    };
}

inline std::vector<int> OwnedIds() {
    std::vector<int> ids;
    for (const auto& s : game::SkinsManager::avaliableSlots) ids.push_back(s->Id);
    return ids;
}

}  // namespace skins_test
