#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Identifies one handler added to an Event; 0 is never a live handle.
using EventHandle = uint64_t;

// A multicast event. Invoke calls the handlers present when it began, in the order they were
// added, so handlers may add or remove handlers (themselves included) while it runs.
template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    // Handlers belong to the instance they were added to: a copy (of a component copied from a
    // template, say) starts with none.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    EventHandle Add(Handler handler) {
        auto next = std::make_shared<List>(_handlers ? *_handlers : List{});
        EventHandle handle = ++_lastHandle;
        next->push_back(Entry{handle, std::make_shared<Handler>(std::move(handler))});
        _handlers = std::move(next);
        return handle;
    }

    // Removing a handle that is not there does nothing; returns whether one was removed.
    bool Remove(EventHandle handle) {
        if (!_handlers) {
            return false;
        }
        for (size_t i = 0; i < _handlers->size(); ++i) {
            if ((*_handlers)[i].Handle == handle) {
                auto next = std::make_shared<List>(*_handlers);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                _handlers = next->empty() ? nullptr : std::move(next);
                return true;
            }
        }
        return false;
    }

    bool HasHandlers() const { return _handlers != nullptr; }
    size_t Count() const { return _handlers ? _handlers->size() : 0; }
    void Clear() { _handlers.reset(); }

    void Invoke(Args... args) const {
        std::shared_ptr<const List> snapshot = _handlers;
        if (!snapshot) {
            return;
        }
        for (const auto& entry : *snapshot) {
            (*entry.Call)(args...);
        }
    }

private:
    struct Entry {
        EventHandle Handle;
        std::shared_ptr<Handler> Call;
    };
    using List = std::vector<Entry>;

    // Copy-on-write: a dispatch in progress keeps its own snapshot alive without copying.
    std::shared_ptr<const List> _handlers;
    EventHandle _lastHandle = 0;
};

} // namespace engine
