/*
 * A move-only handle that ends a subscription without knowing the observed object's type. It holds
 * a weak, type-erased pointer to the state, an id, and a function that receives both to do the
 * removal. Id 0 marks a handle with nothing to end, as after default construction, a move or
 * Dispose.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

namespace engine::async {

// A disposable handle to a subscription: Dispose() or destroying the handle ends it. Disposing
// twice, or after the observed object is gone, does nothing.
class [[nodiscard]] Subscription {
public:
    using DisposeFunction = void (*)(const std::shared_ptr<void>& state, uint64_t id);

    Subscription() noexcept = default;
    Subscription(std::weak_ptr<void> state, uint64_t id, DisposeFunction dispose) noexcept
        : _state(std::move(state)), _id(id), _dispose(dispose) {}
    Subscription(Subscription&& other) noexcept
        : _state(std::move(other._state)), _id(std::exchange(other._id, 0)), _dispose(other._dispose) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            // Ends the subscription held so far; overwriting it would leave it active with no
            // handle.
            Dispose();
            _state = std::move(other._state);
            _id = std::exchange(other._id, 0);
            _dispose = other._dispose;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Dispose(); }

    void Dispose() noexcept {
        if (_id == 0) {
            return;
        }
        // Cleared before the callback, so a nested Dispose on this handle returns early.
        auto id = std::exchange(_id, 0);
        if (auto state = _state.lock()) {
            _dispose(state, id);
        }
        _state.reset();
    }

private:
    std::weak_ptr<void> _state;
    uint64_t _id = 0;
    DisposeFunction _dispose = nullptr;
};

} // namespace engine::async
