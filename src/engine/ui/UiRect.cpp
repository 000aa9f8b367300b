/*
 * Computes element sizes and positions from anchors, pivots and the parent's frame. RectSize asks
 * FrameOf for the parent, which asks the parent's RectSize, so the calculation climbs until it
 * meets a root canvas or an entity without a rectangle. No size is cached here, so a change higher
 * up shows at the next read. Local positions are stored, however, so keeping an anchored position
 * across such a change means reading it before and setting it after.
 */
#include "engine/ui/UiRect.h"

#include <algorithm>

#include "engine/scene/Registry.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
Canvas* RootCanvasOn(const Entity& e) {
    auto* c = e.GetComponent<Canvas>();
    return c && c->IsRoot() ? c : nullptr;
}
}  // namespace

void UiRect::Awake() {
    GetTransform().MarkInterface();
    Transform::NoteInterfaceChange();
}

UiRect::Frame UiRect::FrameOf(const Entity* entity) {
    if (!entity) return {};
    if (auto* r = entity->GetComponent<UiRect>()) return {r->RectSize(), r->pivot};
    if (auto* c = RootCanvasOn(*entity)) return {c->Size(), {0.5f, 0.5f}};
    return {};
}

UiRect* UiRect::ParentRect() const {
    Entity* p = GetEntity().Parent();
    return p ? p->GetComponent<UiRect>() : nullptr;
}

// The walk does not stop at the first canvas found, so with nested canvases the topmost one is
// returned.
Canvas* UiRect::RootCanvas() const {
    Canvas* found = nullptr;
    for (const Entity* e = &GetEntity(); e; e = e->Parent())
        if (auto* c = e->GetComponent<Canvas>()) found = c;
    return found;
}

Vec2 UiRect::RectSize() const {
    // On a root canvas the anchors and sizeDelta are ignored; the screen decides the size.
    if (auto* c = RootCanvasOn(GetEntity())) return c->Size();
    Frame parent = FrameOf(GetEntity().Parent());
    return parent.size * (anchorMax - anchorMin) + sizeDelta;
}

void UiRect::SetRectSize(const Vec2& size) {
    Frame parent = FrameOf(GetEntity().Parent());
    // With a parent 400 wide and anchors 0 to 1, asking for 300 stores -100.
    sizeDelta = size - parent.size * (anchorMax - anchorMin);
}

namespace {
// Where the anchored position is measured from, relative to the parent's pivot.
Vec2 AnchorOffset(const UiRect& r) {
    UiRect::Frame parent = UiRect::FrameOf(r.GetEntity().Parent());
    Vec2 reference = parent.size * (r.anchorMin + (r.anchorMax - r.anchorMin) * r.pivot);
    // With a parent 200 wide, its pivot at 0.5 and both anchors at 1, this gives 200 - 100 = 100,
    // the parent's right edge seen from its pivot.
    return reference - parent.size * parent.pivot;
}
}  // namespace

Vec2 UiRect::AnchoredPosition() const {
    Vec3 local = GetTransform().LocalPosition();
    return Vec2(local.x, local.y) - AnchorOffset(*this);
}

void UiRect::SetAnchoredPosition(const Vec2& p) {
    Vec3 local = GetTransform().LocalPosition();
    Vec2 xy = p + AnchorOffset(*this);
    GetTransform().SetLocalPosition({xy.x, xy.y, local.z});
}

Vec3 UiRect::AnchoredPosition3D() const {
    Vec2 a = AnchoredPosition();
    return {a.x, a.y, GetTransform().LocalPosition().z};
}

void UiRect::SetAnchoredPosition3D(const Vec3& p) {
    Vec2 xy = Vec2(p.x, p.y) + AnchorOffset(*this);
    GetTransform().SetLocalPosition({xy.x, xy.y, p.z});
}

void UiRect::CanvasRect(Vec2& min, Vec2& size) const {
    Vec2 s = RectSize();
    Vec2 lo = -pivot * s;
    Vec2 hi = lo + s;
    const Transform& t = GetTransform();
    Vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    Vec2 mn(1e30f), mx(-1e30f);
    // All four corners are needed, since after a rotation any of them can be the outermost.
    for (auto& c : corners) {
        Vec3 w = t.TransformPoint({c.x, c.y, 0});
        mn = glm::min(mn, Vec2(w.x, w.y));
        mx = glm::max(mx, Vec2(w.x, w.y));
    }
    min = mn;
    size = mx - mn;
}

bool UiRect::ContainsCanvasPoint(const Vec2& p) const {
    Vec3 scale = GetTransform().LossyScale();
    // A zero scale flattens the rectangle and cannot be inverted, so it contains no point.
    if (scale.x == 0 || scale.y == 0) return false;
    Vec3 local = GetTransform().InverseTransformPoint({p.x, p.y, GetTransform().Position().z});
    Vec2 s = RectSize();
    Vec2 lo = -pivot * s;
    Vec2 hi = lo + s;
    // A negative sizeDelta can make the size negative and put lo above hi, hence the min and max.
    return local.x >= std::min(lo.x, hi.x) && local.x <= std::max(lo.x, hi.x) &&
           local.y >= std::min(lo.y, hi.y) && local.y <= std::max(lo.y, hi.y);
}

ENGINE_REGISTER_COMPONENT(UiRect) {
    t.Field("anchorMin", &UiRect::anchorMin);
    t.Field("anchorMax", &UiRect::anchorMax);
    t.Field("pivot", &UiRect::pivot);
    t.Field("sizeDelta", &UiRect::sizeDelta);
}

}  // namespace engine
