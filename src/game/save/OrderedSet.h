#pragma once
// A small set that remembers the order its members were added in, so that a saved set comes
// back out of the store in the same order it went in.
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace game {

template <class T>
class OrderedSet {
  public:
    OrderedSet() = default;
    OrderedSet(std::initializer_list<T> values) {
        for (const T& v : values) Add(v);
    }

    // False when the value was already a member.
    bool Add(const T& value) {
        if (Contains(value)) return false;
        members_.push_back(value);
        return true;
    }
    // False when the value was not a member.
    bool Remove(const T& value) {
        auto it = std::find(members_.begin(), members_.end(), value);
        if (it == members_.end()) return false;
        members_.erase(it);
        return true;
    }
    bool Contains(const T& value) const {
        return std::find(members_.begin(), members_.end(), value) != members_.end();
    }
    void Clear() { members_.clear(); }
    size_t Count() const { return members_.size(); }
    bool Empty() const { return members_.empty(); }

    auto begin() const { return members_.begin(); }
    auto end() const { return members_.end(); }

    friend bool operator==(const OrderedSet& a, const OrderedSet& b) = default;

  private:
    std::vector<T> members_;
};

}  // namespace game
