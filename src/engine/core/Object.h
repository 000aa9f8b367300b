#pragma once
// Base of everything a Ref can point at (entities and components), and Ref itself:
// a checked, non-owning reference that reads as empty once its target is destroyed.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace engine {

class Object;

// Shared between an object and every Ref to it: the object clears `target` when it dies, and
// the last holder to let go hands the anchor back for reuse. Objects and Refs belong to the
// game's thread, so the count is a plain one.
struct ObjectAnchor {
    Object* target = nullptr;
    uint32_t holders = 0;  // the object while it lives, and every Ref to it

    // An anchor for `target`, held once (by the object).
    static ObjectAnchor* Make(Object* target);
    void Hold() { ++holders; }
    void Release() {
        if (--holders == 0) Recycle(this);
    }

private:
    static void Recycle(ObjectAnchor* anchor);
};

class Object {
public:
    Object() : anchor_(ObjectAnchor::Make(this)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() {
        anchor_->target = nullptr;
        anchor_->Release();
    }

    ObjectAnchor* Anchor() const { return anchor_; }

private:
    ObjectAnchor* anchor_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) Take(static_cast<const Object*>(target)->Anchor(), target);
    }
    Ref(T& target) : Ref(&target) {}
    Ref(const Ref& other) { Take(other.anchor_, other.ptr_); }
    Ref(Ref&& other) noexcept : anchor_(std::exchange(other.anchor_, nullptr)), ptr_(std::exchange(other.ptr_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}
    Ref& operator=(Ref other) noexcept {
        std::swap(anchor_, other.anchor_);
        std::swap(ptr_, other.ptr_);
        return *this;
    }
    ~Ref() {
        if (anchor_) anchor_->Release();
    }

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
    void Reset() { *this = Ref(); }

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
    void Take(ObjectAnchor* anchor, T* ptr) {
        if (!anchor) return;
        anchor->Hold();
        anchor_ = anchor;
        ptr_ = ptr;
    }

    ObjectAnchor* anchor_ = nullptr;
    T* ptr_ = nullptr;
};

}  // namespace engine
