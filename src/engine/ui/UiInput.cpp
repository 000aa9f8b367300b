#include "engine/ui/UiInput.h"

#include <algorithm>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRaycast.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Widgets.h"

namespace engine {

namespace {

// Initialising this constant is what registers the module; the comma expression only turns the
// call into a value.
const bool registered = (RegisterModule([](World& w) { return std::make_unique<UiInput>(w); }), true);

// The search starts at e itself, and a disabled component does not end it: the walk goes on to the
// parents.
template <class T>
T* NearestUp(Entity* e) {
    for (; e; e = e->Parent())
        if (auto* t = e->GetComponent<T>(); t && t->IsActiveAndEnabled()) return t;
    return nullptr;
}

Selectable* SelectableAt(World& world, Vec2 p) {
    Graphic* g = PointerGraphicAt(world, p);
    return g ? NearestUp<Selectable>(&g->GetEntity()) : nullptr;
}

// Calls a pointer hook on each component of an entity (a snapshot: hooks may add or remove).
template <class Fn>
void ForEachComponent(Entity& e, Fn fn) {
    std::vector<Ref<Component>> comps;
    for (auto& c : e.Components()) comps.emplace_back(c.get());
    for (auto& r : comps)
        if (Component* c = r.Get(); c && c->IsActiveAndEnabled()) Guarded("pointer handler", [&] { fn(*c); });
}

}  // namespace

UiInput::UiInput(World& world) : world_(world) {
    Input::ScreenPositionOf = [](Entity& e) { return ScreenPositionOf(e); };
}

Graphic* UiInput::GraphicAt(World& world, Vec2 screenPixels) {
    return PointerGraphicAt(world, Canvas::ScreenToCanvas(screenPixels));
}

std::optional<Vec2> UiInput::ScreenPositionOf(const Entity& entity) {
    if (!entity.ActiveInHierarchy()) return std::nullopt;
    auto* rect = entity.GetComponent<UiRect>();
    if (!rect || !rect->RootCanvas()) return std::nullopt;
    Vec2 min, size;
    rect->CanvasRect(min, size);
    return Canvas::CanvasToScreen(min + size * 0.5f);
}

void UiInput::LayoutAll(World& world) {
    for (Canvas* c : world.FindObjectsOfType<Canvas>()) c->Relayout();
    for (ContentSizeFitter* f : world.FindObjectsOfType<ContentSizeFitter>()) f->Fit();
    for (LayoutGroup* g : world.FindObjectsOfType<LayoutGroup>()) g->Apply();
    for (ScrollRect* s : world.FindObjectsOfType<ScrollRect>()) s->ApplyPosition();
}

void UiInput::BeginFrame() {
    // Without a canvas nothing of the interface can be under the pointer, so with nothing
    // pressed or hovered there is nothing to route. The next frame with a canvas tests the
    // hover again (the canvas's coming is an interface change anyway).
    if (pressed_ || hovered_ || world_.AnyOfType<Canvas>()) [[unlikely]] {
        RoutePointer();
        return;
    }
    hoverPoint_.reset();
}

void UiInput::RoutePointer() {
    for (Canvas* c : world_.FindObjectsOfType<Canvas>()) c->Relayout();
    Vec2 p = Canvas::ScreenToCanvas(Input::MousePosition());
    bool pointerActed = Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0) || pressed_;
    if (Input::GetMouseButtonDown(0))
        Press(p);
    else if (Input::GetMouseButton(0) && pressed_)
        Hold(p);
    if (Input::GetMouseButtonUp(0)) Release(p);
    if (pointerActed || hoverPoint_ != p || hoverChanges_ != Transform::InterfaceChanges()) {
        UpdateHover(p);
        hoverPoint_ = p;
        hoverChanges_ = Transform::InterfaceChanges();
    }
}

void UiInput::Animate(float, float) {
    // Nothing to lay out in a world without an interface.
    if (world_.AnyOfType<Canvas>() || world_.AnyOfType<ContentSizeFitter>() || world_.AnyOfType<LayoutGroup>() ||
        world_.AnyOfType<ScrollRect>()) [[unlikely]]
        LayoutAll(world_);
}

void UiInput::Press(Vec2 p) {
    pressPoint_ = lastPoint_ = p;
    dragging_ = false;
    Graphic* g = PointerGraphicAt(world_, p);
    pressed_.Reset();
    pressedSelectable_.Reset();
    pressedScroll_.Reset();
    if (!g) return;
    Selectable* s = NearestUp<Selectable>(&g->GetEntity());
    pressed_ = s ? &s->GetEntity() : &g->GetEntity();
    pressedSelectable_ = s;
    if (!ComponentCast<Slider>(s)) pressedScroll_ = NearestUp<ScrollRect>(&g->GetEntity());
    ForEachComponent(*pressed_, [](Component& c) { c.OnPointerDown(); });
    if (Selectable* sel = pressedSelectable_.Get(); sel && sel->interactable) {
        sel->SetPointerState(true, true);
        Guarded("pointer press", [&] { sel->PointerPressed(p); });
    }
}

void UiInput::Hold(Vec2 p) {
    Selectable* sel = pressedSelectable_.Get();
    if (ScrollRect* scroll = pressedScroll_.Get()) {
        // The threshold is measured from the press point, the scrolling from the previous frame's
        // point: after two moves of 6 units the total of 12 starts the drag, and only the last 6
        // are scrolled.
        if (!dragging_ && glm::length(p - pressPoint_) > DragThreshold) {
            dragging_ = true;  // the scroll view takes the press over: no click at the release
            if (sel) sel->SetPointerState(false, false);
        }
        if (dragging_) scroll->DragBy(p - lastPoint_);
    } else if (sel && sel->interactable) {
        Guarded("pointer drag", [&] { sel->PointerDragged(p); });
    }
    lastPoint_ = p;
}

void UiInput::Release(Vec2 p) {
    if (Entity* e = pressed_.Get()) ForEachComponent(*e, [](Component& c) { c.OnPointerUp(); });
    Selectable* sel = pressedSelectable_.Get();
    if (sel) {
        sel->SetPointerState(false, false);
        // The state is checked again here because the OnPointerUp hooks have just run and may have
        // disabled the element or moved it from under the pointer.
        if (!dragging_ && sel->IsActiveAndEnabled() && sel->interactable && SelectableAt(world_, p) == sel)
            Guarded("click", [&] { sel->PointerClicked(); });
    }
    pressed_.Reset();
    pressedSelectable_.Reset();
    pressedScroll_.Reset();
    dragging_ = false;
}

namespace {
// The graphics with a rectangle in an active tree, in any order.
template <class Target>
void CollectTargets(Entity& e, std::vector<Target>& out) {
    if (auto* rect = e.GetComponent<UiRect>())
        for (auto& c : e.Components())
            if (auto* g = ComponentCast<Graphic>(c.get())) out.push_back({g, rect});
    for (Entity* child : e.Children())
        if (child->ActiveSelf()) CollectTargets(*child, out);
}
}  // namespace

bool UiInput::OnHoverTarget(Vec2 p) {
    // A hovered Selectable is the nearest enabled one at or above the graphic found, so that
    // graphic is in an enabled Selectable's tree and holds the point. Whether a graphic is
    // enabled, a raycast target and where it lies is read now; which graphics are in those
    // trees only changes with the interface.
    if (hoverTargetsChanges_ != Transform::InterfaceChanges()) {
        hoverTargetsChanges_ = Transform::InterfaceChanges();
        hoverTargets_.clear();
        for (Selectable* s : world_.FindObjectsOfType<Selectable>()) CollectTargets(s->GetEntity(), hoverTargets_);
    }
    for (const HoverTarget& t : hoverTargets_) {
        Graphic* g = t.graphic.Get();
        UiRect* rect = t.rect.Get();
        if (g && rect && g->Enabled() && g->raycastTarget && rect->ContainsCanvasPoint(p)) return true;
    }
    return false;
}

Selectable* UiInput::HoverAt(Vec2 p) {
    return OnHoverTarget(p) ? SelectableAt(world_, p) : nullptr;
}

void UiInput::UpdateHover(Vec2 p) {
    Selectable* now = HoverAt(p);
    Selectable* before = hovered_.Get();
    bool held = pressedSelectable_.Get() != nullptr && !dragging_;
    if (before && before != now) before->SetPointerState(false, before == pressedSelectable_.Get() && held);
    if (now) now->SetPointerState(true, now == pressedSelectable_.Get() && held);
    hovered_ = now;
}

}  // namespace engine
