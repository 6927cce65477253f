#pragma once
#include <cstdint>
#include <cstdlib>
#include <type_traits>
#include <utility>

namespace pm {

class Engine;

// Everything a weak handle can point at (objects and components) carries its slot in the engine's
// handle table. A slot's generation grows each time it is freed, so an old handle to a reused slot
// tests false instead of reaching the newcomer.
class Handled {
public:
    Handled() = default;
    Handled(const Handled&) = delete;
    Handled& operator=(const Handled&) = delete;
    virtual ~Handled() = default;

    Engine& GetEngine() const { return *engine_; }
    // Marked for destruction (at the end of the frame): handles already test false.
    bool IsMarkedForDestruction() const { return marked_; }

private:
    friend class Engine;
    template <class T>
    friend class Ref;
    Engine* engine_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    bool marked_ = false;
};

[[noreturn]] void FailDereference(const char* what);

// A weak reference to an object or a component: an index and a generation. It tests false once its
// target is destroyed or marked for destruction, and is never dereferenced then.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT: a live pointer converts to a handle to it
        if (target) {
            const Handled& h = *target;
            engine_ = h.engine_;
            slot_ = h.slot_;
            generation_ = h.generation_;
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    // The target, or nullptr when it is gone or marked for destruction.
    T* Get() const;
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }

    friend bool operator==(const Ref& a, const Ref& b) {
        return a.engine_ == b.engine_ && a.slot_ == b.slot_ && a.generation_ == b.generation_;
    }

private:
    T* Checked() const {
        T* target = Get();
        if (!target) FailDereference("a Ref whose target was destroyed; test the Ref before using it");
        return target;
    }

    Engine* engine_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

// Looks a slot up in the engine's table (defined in Engine.cpp).
Handled* LookupHandle(Engine* engine, uint32_t slot, uint32_t generation);

template <class T>
T* Ref<T>::Get() const {
    if (!engine_) return nullptr;
    Handled* h = LookupHandle(engine_, slot_, generation_);
    if (!h || h->IsMarkedForDestruction()) return nullptr;
    return static_cast<T*>(h);
}

// The one way a callback that others hold (an ad network, a button, a service) learns that its
// owner died: wrapped with the owner's handle, it does nothing once the owner is destroyed or marked
// for destruction. Behaviours use Behaviour::Bound; an owner that is no component binds to an object
// it owns and destroys with itself. The engine must outlive the calls.
template <class T, class F>
auto BindToLife(Ref<T> owner, F callback) {
    return [owner, callback = std::move(callback)](auto&&... args) mutable {
        if (owner) callback(std::forward<decltype(args)>(args)...);
    };
}

}  // namespace pm
