#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine::ui {

// Identifies one listener added to a UiEvent; 0 is never a live handle.
using ListenerHandle = uint64_t;

// The listener list of a UI control (a button's click, a toggle's value change). Listeners run
// synchronously in the order they were added, over the list as it stood when Invoke began.
// A member-function listener can be removed by naming it again; any listener by its handle.
// Removing a listener that is not there does nothing.
template <class... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    ListenerHandle AddListener(Listener listener) { return Insert(std::move(listener), Key{}); }
    template <class T> ListenerHandle AddListener(T* object, void (T::*method)(Args...)) {
        return Insert([object, method](Args... args) { (object->*method)(args...); }, KeyOf(object, method));
    }

    bool RemoveListener(ListenerHandle handle) {
        return RemoveWhere([handle](const Entry& e) { return e.Handle == handle; });
    }
    // Removes the first listener added with this object and method.
    template <class T> bool RemoveListener(T* object, void (T::*method)(Args...)) {
        Key key = KeyOf(object, method);
        return RemoveWhere([&key](const Entry& e) { return e.Identity == key; });
    }
    void RemoveAllListeners() { _entries.reset(); }

    size_t ListenerCount() const { return _entries ? _entries->size() : 0; }

    void Invoke(Args... args) const {
        std::shared_ptr<const List> snapshot = _entries;
        if (!snapshot) {
            return;
        }
        for (const Entry& entry : *snapshot) {
            (*entry.Call)(args...);
        }
    }

private:
    struct Key {
        const void* Object = nullptr;
        const std::type_info* Type = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> Method{};
        bool operator==(const Key& other) const {
            return Object != nullptr && Object == other.Object && Type != nullptr && other.Type != nullptr &&
                   std::type_index(*Type) == std::type_index(*other.Type) && Method == other.Method;
        }
    };
    struct Entry {
        ListenerHandle Handle;
        Key Identity;
        std::shared_ptr<Listener> Call;
    };
    using List = std::vector<Entry>;

    template <class T, class M> static Key KeyOf(T* object, M method) {
        static_assert(sizeof(M) <= 2 * sizeof(void*), "member function pointer too large");
        Key key;
        key.Object = object;
        key.Type = &typeid(M);
        std::memcpy(key.Method.data(), &method, sizeof(M));
        return key;
    }

    ListenerHandle Insert(Listener listener, Key key) {
        auto next = std::make_shared<List>(_entries ? *_entries : List{});
        ListenerHandle handle = ++_lastHandle;
        next->push_back(Entry{handle, key, std::make_shared<Listener>(std::move(listener))});
        _entries = std::move(next);
        return handle;
    }

    template <class Match> bool RemoveWhere(Match match) {
        if (!_entries) {
            return false;
        }
        for (size_t i = 0; i < _entries->size(); ++i) {
            if (match((*_entries)[i])) {
                auto next = std::make_shared<List>(*_entries);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                _entries = next->empty() ? nullptr : std::move(next);
                return true;
            }
        }
        return false;
    }

    // Copy-on-write, so an Invoke in progress keeps its own list.
    std::shared_ptr<const List> _entries;
    ListenerHandle _lastHandle = 0;
};

} // namespace engine::ui
