#include "engine/core/Object.h"

#include "engine/core/FramePath.h"
#include "engine/core/FreeList.h"

namespace engine {

namespace {
// An anchor is made and dropped with every short-lived object (the swipe line makes a collider
// a frame).
constinit FreeList g_anchors(sizeof(ObjectAnchor));
}  // namespace

ENGINE_FRAME_PATH ObjectAnchor* ObjectAnchor::Make(Object* target) {
    return new (g_anchors.Take()) ObjectAnchor{target, 1};
}

ENGINE_FRAME_PATH void ObjectAnchor::Recycle(ObjectAnchor* anchor) {
    anchor->~ObjectAnchor();
    g_anchors.Give(anchor);
}

}  // namespace engine
