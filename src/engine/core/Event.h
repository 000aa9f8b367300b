#pragma once
// Events. Event<Args...> has persistent listeners (bound in scene data) and listeners added at
// run time; persistent ones run first, and a raise works on a snapshot of the list.
// Signal<Args...> is a plain multicast for the game's static notifications.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

void ReportCallbackError(const char* where, const std::exception& e);
void ReportCallbackError(const char* where);

// Runs `fn`, logging (not propagating) any exception it throws: only that callback ends.
template <class Fn>
void Guarded(const char* where, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        ReportCallbackError(where, e);
    } catch (...) {
        ReportCallbackError(where);
    }
}

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    void AddPersistentListener(Listener l) { persistent_.push_back(std::move(l)); }
    // Returns an id for RemoveListener.
    int AddListener(Listener l) {
        runtime_.push_back({++nextId_, std::move(l)});
        return nextId_;
    }
    void RemoveListener(int id) {
        std::erase_if(runtime_, [id](const auto& e) { return e.first == id; });
    }
    // Removes the run-time listeners only; the scene's stay.
    void RemoveAllListeners() { runtime_.clear(); }
    size_t PersistentCount() const { return persistent_.size(); }
    size_t RuntimeCount() const { return runtime_.size(); }

    void Invoke(Args... args) {
        auto persistent = persistent_;
        auto runtime = runtime_;
        for (auto& l : persistent) Guarded("event listener", [&] { l(args...); });
        for (auto& [id, l] : runtime) Guarded("event listener", [&] { l(args...); });
    }

private:
    std::vector<Listener> persistent_;
    std::vector<std::pair<int, Listener>> runtime_;
    int nextId_ = 0;
};

// Subscribers are identified by the id Subscribe returns; unsubscribing an unknown id does nothing.
template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;
    int Subscribe(Handler h) {
        handlers_.push_back({++nextId_, std::move(h)});
        return nextId_;
    }
    void Unsubscribe(int id) {
        std::erase_if(handlers_, [id](const auto& e) { return e.first == id; });
    }
    bool HasSubscribers() const { return !handlers_.empty(); }
    size_t SubscriberCount() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }
    // Runs the subscribers synchronously, in the order they were added.
    void Raise(Args... args) {
        auto snapshot = handlers_;
        for (auto& [id, h] : snapshot) h(args...);
    }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 0;
};

}  // namespace engine
