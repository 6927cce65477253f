#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace pm::ui {

// Listeners of one UI event (a click, a value change), added and removed at run time. An Invoke
// calls the listeners present when it starts, in the order added, skipping any removed meanwhile:
// a listener added during an Invoke waits for the next one.
template <class... Args>
class UiEvent {
public:
    using ListenerId = uint64_t;

    ListenerId AddListener(std::function<void(Args...)> listener) {
        auto entry = std::make_shared<Entry>(Entry{nextId_++, std::move(listener), false});
        entries_.push_back(entry);
        return entry->id;
    }
    // A listener with a fixed argument of its own, as scene builders bind "BtnMode 2".
    template <class A>
    ListenerId AddListener(std::function<void(A)> listener, A argument) {
        return AddListener([listener = std::move(listener), argument](Args...) { listener(argument); });
    }
    // False when no listener has that id.
    bool RemoveListener(ListenerId id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if ((*it)->id == id) {
                (*it)->removed = true;
                entries_.erase(it);
                return true;
            }
        return false;
    }
    void RemoveAllListeners() {
        for (auto& e : entries_) e->removed = true;
        entries_.clear();
    }
    size_t ListenerCount() const { return entries_.size(); }

    void Invoke(Args... args) {
        auto snapshot = entries_;  // shared entries: a listener may add or remove listeners
        for (auto& e : snapshot)
            if (!e->removed) e->call(args...);
    }

private:
    struct Entry {
        ListenerId id;
        std::function<void(Args...)> call;
        bool removed;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    ListenerId nextId_ = 1;
};

}  // namespace pm::ui
