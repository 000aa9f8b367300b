#pragma once
// Base of everything a Ref can point at (entities and components), and Ref itself:
// a checked, non-owning reference that reads as empty once its target is destroyed.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

class Object;

// Shared between an object and every Ref to it; the object clears it when it dies.
struct ObjectAnchor {
    Object* target = nullptr;
};

class Object {
public:
    Object() : anchor_(std::make_shared<ObjectAnchor>(ObjectAnchor{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() {
        anchor_->target = nullptr;
        ++deaths_;
    }

    const std::shared_ptr<ObjectAnchor>& Anchor() const { return anchor_; }
    // Counts the objects that died so far: while it stays the same, every Ref that was alive
    // still is, so a module can skip checking its Refs one by one.
    static uint64_t Deaths() { return deaths_; }

private:
    static inline uint64_t deaths_ = 0;
    std::shared_ptr<ObjectAnchor> anchor_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) anchor_ = static_cast<const Object*>(target)->Anchor(), ptr_ = target;
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The target, or nullptr once it has been destroyed (or was never set).
    T* Get() const { return anchor_ && anchor_->target ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = Get();
        assert(p && "dereferencing an absent Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    void Reset() { anchor_.reset(), ptr_ = nullptr; }

    // Two Refs are equal when they name the same live target, or are both absent.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

    // Casts to a derived type; empty when the target is not of that type.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

private:
    std::shared_ptr<ObjectAnchor> anchor_;
    T* ptr_ = nullptr;
};

}  // namespace engine
