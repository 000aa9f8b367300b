/*
 * Rebuilds lists, marks tabs and fills rows for the shop and inventory screens. The helpers are
 * stateless: each works on the entities or widgets passed to it, and the null checks let a caller
 * pass a parent, label, picture or button that is not set.
 */
#include "game/shop/ShopUi.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/presentation/Extension.h"

namespace game::shop_ui {

void DestroyAllChildren(engine::Entity* parent) {
    if (!parent) return;
    // A copy of the child list, so that destroying children cannot disturb the loop walking over
    // it.
    std::vector<engine::Entity*> children = parent->Children();
    for (engine::Entity* child : children) {
        child->SetActive(false);
        parent->GetWorld().Destroy(child);
    }
}

void HighlightTab(engine::Entity& tab) {
    if (engine::Entity* parent = tab.Parent())
        for (engine::Entity* sibling : parent->Children())
            if (auto* picture = sibling->GetComponent<engine::Image>())
                picture->color = engine::Color::White();
    if (auto* own = tab.GetComponent<engine::Image>()) own->color = engine::Color{0, 1, 1, 1};
}

void ShowItem(const engine::Ref<engine::Text>& title, const engine::Ref<engine::Image>& picture,
              const Item& item) {
    if (title) title->SetText(item.itemId);
    if (picture) {
        Extension::ResizeWhileMaintainAspectRatio(*picture, item.itemSprite);
        picture->sprite = item.itemSprite;
    }
}

void SetRuntimeHandler(const engine::Ref<engine::Button>& button, std::function<void()> handler) {
    if (!button) return;
    // Cleared before the new handler is added, so that binding a reused button twice leaves one
    // handler and one call per press.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(handler));
}

void LogMissingTemplate(const char* what, const char* detail) {
    engine::Log::Error(std::string("The ") + what + " template is missing or lacks its component (" + detail +
                       "); the row was not made");
}

}  // namespace game::shop_ui
