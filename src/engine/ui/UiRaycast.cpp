/*
 * Finds the graphic a press reaches by walking element trees in drawing order and letting each
 * later hit replace the earlier one. PointerGraphicAt lists the viewports once, then runs a Search
 * over the root canvases from the last drawn to the first, stopping at the first canvas that
 * yields a hit. The clip is passed down by value, so narrowing it for one subtree leaves the
 * siblings' clip as it was.
 */
#include "engine/ui/UiRaycast.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Widgets.h"

namespace engine {

std::vector<Canvas*> RootCanvasesInDrawOrder(const World& world) {
    std::vector<Canvas*> roots;
    // Only an entity's first Canvas counts; a second one on the same entity would list the same
    // tree twice.
    for (Canvas* c : world.FindObjectsOfType<Canvas>())
        if (c->IsRoot() && c->GetEntity().GetComponent<Canvas>() == c) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return roots;
}

Graphic* PointerGraphicOf(const Entity& element) {
    for (Graphic* g : element.GetComponents<Graphic>())
        if (g->Enabled() && g->raycastTarget) return g;
    return nullptr;
}

bool BlocksPointer(const Entity& element) {
    return element.GetComponent<UiRect>() && PointerGraphicOf(element);
}

bool UiClip::Contains(Vec2 p) const {
    return open || (p.x >= min.x && p.x <= min.x + size.x && p.y >= min.y && p.y <= min.y + size.y);
}

UiClip UiClip::Within(Vec2 rectMin, Vec2 rectSize) const {
    Vec2 lo = rectMin, hi = rectMin + rectSize;
    // A clip of 0..100 narrowed to 50..150 becomes 50..100; with no overlap, the size is held at
    // zero instead of going negative.
    if (!open) lo = glm::max(lo, min), hi = glm::min(hi, min + size);
    return {false, lo, glm::max(hi - lo, Vec2(0, 0))};
}

std::vector<const Entity*> ScrollViewports(const World& world) {
    std::vector<const Entity*> out;
    for (ScrollRect* s : world.FindObjectsOfType<ScrollRect>())
        if (UiRect* v = s->viewport.Get()) out.push_back(&v->GetEntity());
    return out;
}

namespace {

struct Search {
    Vec2 point;
    std::vector<const Entity*> viewports;
    Graphic* hit = nullptr;

    // Keeps the last element in drawing order that holds the point.
    void Visit(const Entity& e, const UiClip& clip) {
        if (!e.ActiveSelf()) return;
        auto* rect = e.GetComponent<UiRect>();
        // The element's own graphic is tested against the clip from above; a viewport's own
        // rectangle limits only its children.
        if (rect && clip.Contains(point))
            if (Graphic* g = PointerGraphicOf(e); g && rect->ContainsCanvasPoint(point)) hit = g;
        UiClip inner = clip;
        if (rect && std::find(viewports.begin(), viewports.end(), &e) != viewports.end()) {
            Vec2 min, size;
            rect->CanvasRect(min, size);
            inner = clip.Within(min, size);
            if (!inner.Contains(point)) return;  // nothing under it is drawn here
        }
        for (const Entity* child : e.Children()) Visit(*child, inner);
    }
};

}  // namespace

Graphic* PointerGraphicAt(const World& world, Vec2 canvasPoint) {
    Search search{canvasPoint, ScrollViewports(world)};
    std::vector<Canvas*> canvases = RootCanvasesInDrawOrder(world);
    // Search keeps its hit between visits, so the loop must return before a canvas drawn earlier
    // can overwrite it.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        search.Visit((*it)->GetEntity(), {});
        if (search.hit) return search.hit;
    }
    return nullptr;
}

}  // namespace engine
