#pragma once
// Storage of one size, kept for reuse once freed: for small objects made and dropped every frame
// (the anchors of Refs, the swipe line's colliders), where a list is cheaper than the heap. It is
// never given back to the heap. Builds with AddressSanitizer use the heap throughout, so that a
// use after free is still caught there.
#include <cstddef>
#include <new>

namespace engine {

class FreeList {
public:
    explicit constexpr FreeList(size_t size) : size_(size < sizeof(Node) ? sizeof(Node) : size) {}
    FreeList(const FreeList&) = delete;
    FreeList& operator=(const FreeList&) = delete;

    size_t Size() const { return size_; }

    void* Take() {
#ifndef __SANITIZE_ADDRESS__
        if (Node* node = head_) {
            head_ = node->next;
            return node;
        }
#endif
        return ::operator new(size_);
    }

    void Give(void* block) {
#ifdef __SANITIZE_ADDRESS__
        ::operator delete(block, size_);
#else
        Node* node = static_cast<Node*>(block);
        node->next = head_;
        head_ = node;
#endif
    }

private:
    struct Node {
        Node* next;
    };
    size_t size_;
    Node* head_ = nullptr;
};

}  // namespace engine
