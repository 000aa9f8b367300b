/*
 * Applies the skins chosen for the active scene once, in Start, by looking its name up in the
 * static maps of SkinsManager that LevelSelecterPanel fills. A choice made later shows when this
 * component starts again.
 */
#include "game/shop/skins/BackNLogoManager.h"

#include "engine/core/World.h"
#include "engine/scene/Registry.h"
#include "game/shop/skins/SkinsManager.h"

namespace game {

ENGINE_REGISTER_COMPONENT(BackNLogoManager) {
    t.Field("backgroundImage", &BackNLogoManager::backgroundImage).Field("logo", &BackNLogoManager::logo);
}

void BackNLogoManager::Start() {
    const std::string& scene = GetWorld().ActiveSceneName();
    if (auto* renderer = backgroundImage.Get()) {
        // Looked up with find, since operator[] would add a null entry. A scene with no choice
        // keeps its own picture.
        if (auto it = SkinsManager::selectedBackgrounds.find(scene);
            it != SkinsManager::selectedBackgrounds.end()) {
            // The new picture takes the place and the size of the old one.
            auto& place = renderer->GetTransform();
            const engine::Vec3 position = place.Position();
            // Read before the sprite changes, while it still measures the old picture.
            const engine::Vec2 size = renderer->DrawnSize();
            renderer->sprite = it->second->Value;
            place.SetPosition(position);
            renderer->drawnSize = size;
        }
    }
    if (auto* image = logo.Get()) {
        if (auto it = SkinsManager::selectedLogos.find(scene); it != SkinsManager::selectedLogos.end())
            image->sprite = it->second->Value;
    }
}

}  // namespace game
