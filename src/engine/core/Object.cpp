#include "engine/core/Object.h"

namespace engine {

namespace {
// Anchors let go of, for the next objects: a Ref's anchor is made and dropped with every
// short-lived object (the swipe line makes a collider a frame), and a list is cheaper than
// the heap for that.
ObjectAnchor* g_freeAnchors = nullptr;
}  // namespace

ObjectAnchor* ObjectAnchor::Make(Object* target) {
    ObjectAnchor* anchor = g_freeAnchors;
    if (anchor)
        g_freeAnchors = anchor->nextFree;
    else
        anchor = new ObjectAnchor;
    anchor->target = target;
    anchor->holders = 1;
    anchor->nextFree = nullptr;
    return anchor;
}

void ObjectAnchor::Recycle(ObjectAnchor* anchor) {
    anchor->nextFree = g_freeAnchors;
    g_freeAnchors = anchor;
}

}  // namespace engine
