/*
 * Describes the collider types' fields for scene data, recycles their memory, and passes enable,
 * disable and destroy on to the physics module. The module keeps a record for each collider taking
 * part, and physicsRecord points to it, so a non-null value means there is still something to
 * remove.
 */
#include "engine/physics/Collider.h"

#include "engine/core/FramePath.h"
#include "engine/core/FreeList.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/scene/Registry.h"

namespace engine {

// The shared fields; the base itself is never made from scene data.
ENGINE_REGISTER_COMPONENT(Collider) {
    t.Field("isTrigger", &Collider::isTrigger).Field("offset", &Collider::offset);
}

ENGINE_REGISTER_COMPONENT(BoxCollider) {
    t.Base("Collider");
    t.Field("size", &BoxCollider::size);
}

ENGINE_REGISTER_COMPONENT(CircleCollider) {
    t.Base("Collider");
    t.Field("radius", &CircleCollider::radius);
}

namespace {
// Can be null, so callers check the result before using it.
PhysicsModule* ModuleOf(const Component& c) {
    return c.GetWorld().GetModule<PhysicsModule>();
}

constinit FreeList g_boxes(sizeof(BoxCollider));
constinit FreeList g_circles(sizeof(CircleCollider));
// Sizes that match neither list fall back to the global heap. Both operators choose through this
// function, so a block returns to where it came from.
FreeList* StorageFor(size_t size) {
    if (size == g_boxes.Size()) return &g_boxes;
    if (size == g_circles.Size()) return &g_circles;
    return nullptr;
}
}  // namespace

ENGINE_FRAME_PATH void* Collider::operator new(size_t size) {
    FreeList* storage = StorageFor(size);
    return storage ? storage->Take() : ::operator new(size);
}

// The destructor is virtual, so `size` is that of the real class, the same value operator new
// received.
ENGINE_FRAME_PATH void Collider::operator delete(void* storage, size_t size) {
    if (FreeList* list = StorageFor(size))
        list->Give(storage);
    else
        ::operator delete(storage, size);
}

ENGINE_FRAME_PATH Collider::~Collider() {
    // A record left at this point makes the module search for records without a collider before
    // its next step.
    if (physicsRecord) PhysicsModule::NoteStrayRecord();
}

ENGINE_FRAME_PATH void Collider::Awake() {}

ENGINE_FRAME_PATH void Collider::OnEnable() {
    if (PhysicsModule* m = ModuleOf(*this)) m->AddCollider(*this);
}

ENGINE_FRAME_PATH void Collider::OnDisable() {
    // Removal clears physicsRecord, which lets OnDestroy return early afterwards.
    if (PhysicsModule* m = ModuleOf(*this)) m->RemoveCollider(*this);
}

ENGINE_FRAME_PATH void Collider::OnDestroy() {
    // Usually gone already, with the disable that comes first.
    if (!physicsRecord) return;
    if (PhysicsModule* m = ModuleOf(*this)) m->RemoveCollider(*this);
}

}  // namespace engine
