#include "engine/ui/Canvas.h"

#include <algorithm>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Registry.h"
#include "engine/ui/UiRect.h"

namespace engine {

Canvas::Canvas() : size_(CanvasSizeFor(ScreenSize())) {}

Vec2 Canvas::ScreenSize() {
    int w = Input::ScreenWidth();
    int h = Input::ScreenHeight();
    if (w <= 0 || h <= 0) return {ReferenceWidth, ReferenceHeight};
    return {static_cast<float>(w), static_cast<float>(h)};
}

float Canvas::ScaleFactorFor(Vec2 screen) {
    if (screen.x <= 0 || screen.y <= 0) return 1;
    // The whole reference area stays on screen: the tighter side sets the scale, and the
    // other side gets more than the reference, where corner-anchored elements move out.
    return std::min(screen.x / ReferenceWidth, screen.y / ReferenceHeight);
}

float Canvas::ScaleFactor() {
    return ScaleFactorFor(ScreenSize());
}

Vec2 Canvas::CanvasSizeFor(Vec2 screen) {
    return screen / ScaleFactorFor(screen);
}

Vec2 Canvas::CanvasToScreen(Vec2 p) {
    return p * ScaleFactor();
}

Vec2 Canvas::ScreenToCanvas(Vec2 px) {
    return px / ScaleFactor();
}

bool Canvas::IsRoot() const {
    for (Entity* e = GetEntity().Parent(); e; e = e->Parent())
        if (e->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::Relayout() {
    if (!IsRoot()) return;
    Vec2 wanted = CanvasSizeFor(ScreenSize());
    if (wanted != size_) {
        // Anchored positions are what the layout means: keep them across the size change.
        std::vector<UiRect*> rects;
        GetEntity().CollectComponentsInChildren<UiRect>(rects, true);
        std::vector<Vec3> anchored;
        anchored.reserve(rects.size());
        for (auto* r : rects) anchored.push_back(r->AnchoredPosition3D());
        // The anchored positions had to be read before this line, because they are derived from
        // the parent's size, which for direct children is size_.
        size_ = wanted;
        for (size_t i = 0; i < rects.size(); ++i)
            if (&rects[i]->GetEntity() != &GetEntity()) rects[i]->SetAnchoredPosition3D(anchored[i]);
    }
    Transform& t = GetTransform();
    t.SetRotation(Quat(1, 0, 0, 0));
    t.SetLocalScale({1, 1, 1});
    t.SetPosition({size_.x / 2, size_.y / 2, 0});
}

void Canvas::Awake() {
    GetTransform().MarkInterface();
    Transform::NoteInterfaceChange();
    Relayout();
}

ENGINE_REGISTER_COMPONENT(Canvas) {
    t.Field("sortOrder", &Canvas::sortOrder);
}

}  // namespace engine
