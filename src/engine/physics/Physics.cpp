/*
 * Holds the layer matrix and the gravity outside any world, so they can be set before a physics
 * module exists. A change is stored first and then passed to the current world's module, if there
 * is one; a module made later reads the stored gravity in its constructor.
 */
#include "engine/physics/Physics.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

namespace {
// Bit b of masks[a]: layers a and b touch.
std::array<uint32_t, Physics::LayerCount> g_masks;
Vec2 g_gravity{0, -9.81f};

void ResetPhysicsSettings() {
    g_masks.fill(0xffffffffu);
    g_gravity = {0, -9.81f};
}

[[maybe_unused]] const bool registered = [] {
    // A zeroed matrix would mean that no layers touch, so it has to be filled before first use.
    ResetPhysicsSettings();
    RegisterRunReset(ResetPhysicsSettings);
    // The build list's layer table decides which layers never touch.
    AddContentLayersListener([](const LayerTable& table) {
        g_masks.fill(0xffffffffu);
        for (auto [a, b] : table.ignored) Physics::SetLayerCollision(a, b, false);
    });
    return true;
}();

bool ValidLayer(int l) {
    return l >= 0 && l < Physics::LayerCount;
}

PhysicsModule* CurrentModule() {
    World* w = World::TryCurrent();
    return w ? w->GetModule<PhysicsModule>() : nullptr;
}
}  // namespace

void Physics::SetLayerCollision(int a, int b, bool collide) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Error("Physics layer collision: layers must be from 0 to 31, not " + std::to_string(a) +
                   " and " + std::to_string(b));
        return;
    }
    // Both halves are written to keep the matrix symmetric: for layers 3 and 5, bit 5 of
    // g_masks[3] and bit 3 of g_masks[5].
    if (collide) {
        g_masks[a] |= 1u << b;
        g_masks[b] |= 1u << a;
    } else {
        g_masks[a] &= ~(1u << b);
        g_masks[b] &= ~(1u << a);
    }
    if (PhysicsModule* m = CurrentModule()) m->LayerMatrixChanged();
}

bool Physics::LayersCollide(int a, int b) {
    // Layers outside the matrix touch everything, as the default does.
    if (!ValidLayer(a) || !ValidLayer(b)) return true;
    return (g_masks[a] >> b) & 1u;
}

Vec2 Physics::Gravity() {
    return g_gravity;
}

void Physics::SetGravity(const Vec2& g) {
    g_gravity = g;
    if (PhysicsModule* m = CurrentModule()) m->SetGravity(g);
}

}  // namespace engine
