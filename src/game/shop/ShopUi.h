#pragma once
// What the shop and the inventory do alike with their lists and tabs.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "game/shop/Item.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game::shop_ui {

// Hides and destroys every child `parent` has now (the old rows or cells), so that a rebuilt
// list never shows beside the one it replaces.
void DestroyAllChildren(engine::Entity* parent);

// A copy of `tpl` as the newest child of `parent` and its component T; logs and returns nullptr
// when the template is missing or has no T (the copy is then removed again).
template <class T>
T* MakeRow(engine::World& world, const std::shared_ptr<const engine::Template>& tpl, engine::Entity* parent,
           const char* what);

// Paints the picture of every sibling of `tab` (the tab included) white, then `tab`'s cyan.
void HighlightTab(engine::Entity& tab);

// A row's title and picture for its item: the title is the id, the picture box is fitted to the
// item's picture, then shows it.
void ShowItem(const engine::Ref<engine::Text>& title, const engine::Ref<engine::Image>& picture,
              const Item& item);
// Replaces the handlers added to the button at run time (the scene's stay) with `handler`.
void SetRuntimeHandler(const engine::Ref<engine::Button>& button, std::function<void()> handler);

void LogMissingTemplate(const char* what, const char* component);

// A tab's press: the active list (shop or inventory) switches to `type` and rebuilds, and the
// tab marks itself.
template <class List>
void SwitchTab(engine::Entity& tab, ItemType type) {
    if (auto* list = tab.GetWorld().FindObjectOfType<List>()) {
        list->SetItemTab(type);
        list->Open();
    }
    HighlightTab(tab);
}

// A tab shown with its list marks itself when the list shows its type.
template <class List>
void HighlightIfShown(engine::Entity& tab, ItemType type) {
    auto* list = tab.GetWorld().FindObjectOfType<List>();
    if (list && list->CurrentDisplayedItemType() == type) HighlightTab(tab);
}

template <class T>
T* MakeRow(engine::World& world, const std::shared_ptr<const engine::Template>& tpl, engine::Entity* parent,
           const char* what) {
    if (!tpl) {
        LogMissingTemplate(what, "a template");
        return nullptr;
    }
    engine::Entity& copy = world.Instantiate(*tpl, parent);
    if (T* row = copy.GetComponent<T>()) return row;
    LogMissingTemplate(what, tpl->Name().c_str());
    world.Destroy(&copy);
    return nullptr;
}

}  // namespace game::shop_ui
