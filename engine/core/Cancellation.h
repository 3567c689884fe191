#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Thrown into work whose cancellation token was cancelled.
class OperationCanceledException : public std::runtime_error {
public:
    OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
    explicit OperationCanceledException(const std::string& message) : std::runtime_error(message) {}
};

namespace detail {
struct CancellationState {
    bool Cancelled = false;
    uint64_t LastId = 0;
    std::vector<std::pair<uint64_t, std::function<void()>>> Callbacks;
};
} // namespace detail

// Removes its callback from the token when disposed or destroyed.
class CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(std::weak_ptr<detail::CancellationState> state, uint64_t id)
        : _state(std::move(state)), _id(id) {}
    CancellationRegistration(CancellationRegistration&& other) noexcept
        : _state(std::move(other._state)), _id(std::exchange(other._id, 0)) {}
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept {
        if (this != &other) {
            Dispose();
            _state = std::move(other._state);
            _id = std::exchange(other._id, 0);
        }
        return *this;
    }
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    ~CancellationRegistration() { Dispose(); }

    void Dispose();

private:
    std::weak_ptr<detail::CancellationState> _state;
    uint64_t _id = 0;
};

class CancellationToken {
public:
    // A token that is never cancelled.
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool CanBeCanceled() const { return _state != nullptr; }
    bool IsCancellationRequested() const { return _state && _state->Cancelled; }
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested()) {
            throw OperationCanceledException();
        }
    }

    // The callback runs when the token is cancelled, or at once when it already is.
    [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

    bool operator==(const CancellationToken& other) const { return _state == other._state; }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : _state(std::move(state)) {}
    std::shared_ptr<detail::CancellationState> _state;
};

class CancellationTokenSource {
public:
    CancellationTokenSource() : _state(std::make_shared<detail::CancellationState>()) {}
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;
    CancellationTokenSource(CancellationTokenSource&&) noexcept = default;
    CancellationTokenSource& operator=(CancellationTokenSource&&) noexcept = default;

    CancellationToken Token() const { return CancellationToken(_state); }
    bool IsCancellationRequested() const { return _state && _state->Cancelled; }
    // Runs the registered callbacks once, in registration order; later calls do nothing.
    void Cancel();

    // A source cancelled when it is cancelled itself or when either token is.
    static std::unique_ptr<CancellationTokenSource> CreateLinked(const CancellationToken& first,
                                                                 const CancellationToken& second);

private:
    std::shared_ptr<detail::CancellationState> _state;
    std::vector<CancellationRegistration> _links;
};

} // namespace engine
