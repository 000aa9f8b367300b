/*
 * Keeps the entity tree and derives world placement from it. A transform stores local values only,
 * so world reads recurse up through the parents and world writes are converted to the parent's
 * space before they are stored. Changes to the tree or to the active flag work out whether the
 * entity's state in the hierarchy really changed, and only then have the World wake or put to
 * sleep the whole subtree.
 */
#include "engine/core/Entity.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/FramePath.h"
#include "engine/core/World.h"

namespace engine {

// --- Transform

void Transform::WatchSelfAndAncestors() {
    // Every ancestor of a watched entity is watched, so the climb stops at the first one.
    for (Entity* e = &owner_; e && !e->GetTransform().watched_; e = e->Parent())
        e->GetTransform().watched_ = true;
}

void Transform::NoteWatchedChange() {
    owner_.GetWorld().NoteWatchedChange(owner_);
}

// The local position is a point in the parent's space, so the parent's transform is applied to it
// and not this one's own rotation or scale.
Vec3 Transform::Position() const {
    Entity* p = owner_.Parent();
    return p ? p->GetTransform().TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vec3& pos) {
    Entity* p = owner_.Parent();
    SetLocalPosition(p ? p->GetTransform().InverseTransformPoint(pos) : pos);
}

Quat Transform::Rotation() const {
    Entity* p = owner_.Parent();
    return p ? p->GetTransform().Rotation() * localRotation_ : localRotation_;
}

// World rotation is parent times local, so the parent's inverse goes on the left; the other order
// would give a different rotation.
void Transform::SetRotation(const Quat& q) {
    Entity* p = owner_.Parent();
    SetLocalRotation(p ? glm::inverse(p->GetTransform().Rotation()) * q : q);
}

// Scale comes first, then rotation, then the offset: with scale 2, no rotation and position (5, 0,
// 0), the point (1, 0, 0) becomes (7, 0, 0) in the parent's space.
Vec3 Transform::TransformPoint(const Vec3& local) const {
    Vec3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
    Entity* p = owner_.Parent();
    return p ? p->GetTransform().TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in the reverse order, starting from the topmost ancestor.
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    Entity* p = owner_.Parent();
    Vec3 inParent = p ? p->GetTransform().InverseTransformPoint(world) : world;
    Vec3 v = glm::inverse(localRotation_) * (inParent - localPosition_);
    // An axis scaled to 0 has no inverse and yields 0 instead of infinity.
    auto safe = [](float s) { return s == 0 ? 0.0f : 1.0f / s; };
    return v * Vec3(safe(localScale_.x), safe(localScale_.y), safe(localScale_.z));
}

// --- Entity

Entity::Entity(World& world, std::string name) : world_(world), name_(std::move(name)), transform_(*this) {}

Entity::~Entity() = default;

void Entity::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    bool parentActive = !parent_ || parent_->ActiveInHierarchy();
    activeSelf_ = active;
    // Under an inactive parent the new flag is only stored, as the state in the hierarchy stays
    // inactive either way.
    if (!parentActive || constructing_) return;
    if (active)
        world_.ActivateTree(*this);
    else
        world_.DeactivateTree(*this);
}

void Entity::SetParent(Entity* parent, bool worldPositionStays) {
    // Taking itself or a descendant as parent would close a loop, and the climbs through parent_
    // would never end.
    if (parent == parent_ || parent == this || (parent && parent->IsDescendantOf(*this))) return;
    // World values depend on the parent chain, so they are read before the entity is detached.
    Vec3 pos = transform_.Position();
    Quat rot = transform_.Rotation();
    Vec3 scale = transform_.LossyScale();
    bool wasActive = ActiveInHierarchy();
    world_.DetachFromParent(*this);
    Transform::NoteInterfaceChange();
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
    if (transform_.Watched()) {
        // Its new ancestors move it from now on, and its world placement may have changed.
        if (parent) parent->GetTransform().WatchWithAncestors();
        // Noted directly, because a new parent moves the entity without changing a local value,
        // which is what normally triggers the note.
        transform_.NoteWatchedChange();
    }
    if (worldPositionStays) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
        // A world scale of 6 under a parent scaled by 2 becomes a local 3; under a parent scale of
        // 0 the world value is used as it is.
        Vec3 ps = parent ? parent->GetTransform().LossyScale() : Vec3(1, 1, 1);
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        transform_.SetLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
    }
    if (constructing_) return;
    bool nowActive = ActiveInHierarchy();
    // A move between two active parents, or two inactive ones, reaches neither call.
    if (wasActive && !nowActive) world_.DeactivateTree(*this);
    if (!wasActive && nowActive) world_.ActivateTree(*this);
}

int Entity::SiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

Entity* Entity::FindChild(std::string_view name) const {
    for (Entity* c : children_)
        if (!c->destroyed_ && c->name_ == name) return c;
    return nullptr;
}

// An empty path gives this entity itself, and a name that isn't found ends the walk with null.
// "A/B" looks for A among the children, then for B among A's.
Entity* Entity::FindPath(std::string_view path) const {
    const Entity* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        cur = cur->FindChild(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Entity*>(cur);
}

std::string Entity::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

bool Entity::IsDescendantOf(const Entity& other) const {
    for (const Entity* e = parent_; e; e = e->parent_)
        if (e == &other) return true;
    return false;
}

// Ancestors are checked too, as the queued flag may be set only on the entity whose destroy was
// asked for.
bool Entity::IsBeingDestroyed() const {
    for (const Entity* e = this; e; e = e->parent_)
        if (e->destroyQueued_ || e->destroyed_) return true;
    return false;
}

// The owner is set and the component listed before the World hears of it, so it can already reach
// its entity and be found by type. The reference stays valid after the move, since only the
// pointer changes hands.
ENGINE_FRAME_PATH Component& Entity::AttachComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.entity_ = this;
    components_.push_back(std::move(component));
    world_.OnComponentAttached(c);
    return c;
}

}  // namespace engine
