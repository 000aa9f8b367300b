#pragma once
// Scene objects: an Entity has a name, a tag, a collision layer, an own active flag, a parent
// and ordered children, a Transform, and components in insertion order.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class Entity;
class World;
// Typed lookups (Component.h).
uint32_t ComponentClassNumber(const std::type_info& type);
template <class T>
T* ComponentCast(Component* c);

// Local placement relative to the parent; world values are derived through the parent chain.
class Transform {
public:
    explicit Transform(Entity& owner) : owner_(owner) {}

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p) {
        if (p != localPosition_) localPosition_ = p, Changed();
    }
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& q) {
        if (q != localRotation_) localRotation_ = q, Changed();
    }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s) {
        if (s != localScale_) localScale_ = s, Changed();
    }

    Vec3 Position() const;
    void SetPosition(const Vec3& p);
    Quat Rotation() const;
    void SetRotation(const Quat& q);
    // The world scale, ignoring rotation (product of the local scales up the chain).
    Vec3 LossyScale() const;  // (below Entity)

    Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
    Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }

    // Local space of this transform to world space, and back.
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;

    Entity& GetEntity() const { return owner_; }

    // The interface's hover test reruns only after something could have moved under the pointer:
    // a placement change of an interface element (an entity with a UiRect or a Canvas), or a
    // change of what is active, enabled or attached there.
    void MarkInterface() { interface_ = true; }
    bool IsInterface() const { return interface_; }
    static uint64_t InterfaceChanges() { return interfaceChanges_; }
    static void NoteInterfaceChange() { ++interfaceChanges_; }

    // A watched entity tells its World when its placement or layer changes (World::
    // TakeWatchedChanges), so the physics follows the game's moves without comparing every body
    // at every step. Its ancestors are watched too, since moving them moves it.
    void WatchWithAncestors() {
        if (!watched_) WatchSelfAndAncestors();
    }
    bool Watched() const { return watched_; }
    void NoteWatchedChange();

private:
    void WatchSelfAndAncestors();
    void Changed() {
        if (interface_) ++interfaceChanges_;
        if (watched_) NoteWatchedChange();
    }

    static inline uint64_t interfaceChanges_ = 0;
    Entity& owner_;
    bool interface_ = false;
    bool watched_ = false;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
};

class Entity : public Object {
public:
    Entity(World& world, std::string name);
    ~Entity() override;

    World& GetWorld() const { return world_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) {
        if (layer == layer_) return;
        layer_ = layer;
        if (transform_.Watched()) transform_.NoteWatchedChange();
    }

    // Own flag, and the hierarchy state (own flag of this entity and every ancestor).
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const {
        for (const Entity* e = this; e; e = e->parent_)
            if (!e->activeSelf_) return false;
        return true;
    }
    // Shows or hides the entity; wakes and enables (or disables) synchronously.
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    Entity* Parent() const { return parent_; }
    // Re-parents as the newest child; with worldPositionStays the world placement is kept.
    void SetParent(Entity* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return children_.size(); }
    Entity* Child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    const std::vector<Entity*>& Children() const { return children_; }
    int SiblingIndex() const;
    // Direct child by name, inactive children included, first in child order.
    Entity* FindChild(std::string_view name) const;
    // Descendant by a path of child names ("A/B/C").
    Entity* FindPath(std::string_view path) const;
    // "Root/Child/Leaf" from the top of the hierarchy.
    std::string Path() const;
    bool IsDescendantOf(const Entity& other) const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        return AddComponentWith<T>([](T&) {}, std::forward<Args>(args)...);
    }
    // Adds a T whose fields `setUp` sets before it wakes (so that, say, a collider is built
    // once with its own size rather than built and then rebuilt).
    template <class T, class SetUp, class... Args>
    T& AddComponentWith(SetUp&& setUp, Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        SetClassNumber(ref, ClassNumberOf<T>());
        setUp(ref);
        AttachComponent(std::move(c));
        return ref;
    }
    // Adds an already made component (used by the scene loader's registry).
    Component& AttachComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !IsComponentDestroyed(*c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !IsComponentDestroyed(*c)) out.push_back(t);
        return out;
    }
    // First component of T on this entity or its descendants (depth first, child order).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Entity* child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void CollectComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (Entity* child : children_) child->CollectComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    bool IsKeptAcrossLoads() const { return kept_; }

    // True once a destroy of this entity (or an ancestor) is due at the end of this frame.
    bool IsBeingDestroyed() const;

private:
    friend class World;
    friend class Component;
    friend class PhysicsModule;
    static bool IsComponentDestroyed(const Component& c);
    static void SetClassNumber(Component& c, uint32_t number);
    template <class T>
    static uint32_t ClassNumberOf() {
        static const uint32_t number = ComponentClassNumber(typeid(T));
        return number;
    }

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool constructing_ = false;  // created by a scene or template build not yet woken
    bool kept_ = false;
    bool destroyQueued_ = false;
    bool destroyed_ = false;
    bool changeNoted_ = false;  // in the World's list of watched changes
    bool holdsDestroyed_ = false;  // in the World's list of entities with components to free
    // The physics module's static body of this entity (for its colliders without a body
    // above), and how many bodies its components have there, so that finding a collider's body
    // costs no lookup.
    void* physicsStaticBody_ = nullptr;
    int physicsBodies_ = 0;
    Entity* parent_ = nullptr;
    std::vector<Entity*> children_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    uint64_t serial_ = 0;  // creation order
};

inline Vec3 Transform::LossyScale() const {
    Entity* p = owner_.Parent();
    return p ? p->GetTransform().LossyScale() * localScale_ : localScale_;
}

}  // namespace engine
