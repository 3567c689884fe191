/*
 * Passes a cancel signal from a source to its tokens through one shared state that holds the flag
 * and the numbered callbacks. Register adds a callback there and returns a registration that holds
 * the state weakly, so it may outlive both source and token. Linked sources are built from the
 * same parts.
 */
#include "engine/core/Cancellation.h"

#include <algorithm>

namespace engine {

void CancellationRegistration::Dispose() {
    if (_id == 0) {
        return;
    }
    if (auto state = _state.lock()) {
        auto& callbacks = state->Callbacks;
        callbacks.erase(std::remove_if(callbacks.begin(), callbacks.end(),
                                       [this](const auto& entry) { return entry.first == _id; }),
                        callbacks.end());
    }
    _id = 0;
    _state.reset();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!_state) {
        return {};
    }
    if (_state->Cancelled) {
        callback();
        return {};
    }
    // Ids start at 1, which leaves 0 to mean an empty registration.
    uint64_t id = ++_state->LastId;
    _state->Callbacks.emplace_back(id, std::move(callback));
    return CancellationRegistration(_state, id);
}

void CancellationTokenSource::Cancel() {
    if (!_state || _state->Cancelled) {
        return;
    }
    // Keep the state alive: a callback may destroy this source.
    auto state = _state;
    state->Cancelled = true;
    // Taken out first, so callbacks that register or dispose can't disturb this loop. Disposing a
    // registration from inside a callback therefore no longer stops its callback.
    auto callbacks = std::move(state->Callbacks);
    state->Callbacks.clear();
    for (auto& entry : callbacks) {
        entry.second();
    }
}

std::unique_ptr<CancellationTokenSource>
CancellationTokenSource::CreateLinked(const CancellationToken& first, const CancellationToken& second) {
    auto linked = std::make_unique<CancellationTokenSource>();
    std::weak_ptr<detail::CancellationState> weak = linked->_state;
    // Holds the linked state weakly, so a long-lived parent token doesn't keep it alive.
    auto cancelLinked = [weak] {
        if (auto state = weak.lock()) {
            CancellationTokenSource view;
            view._state = state;
            view.Cancel();
        }
    };
    for (const auto* token : {&first, &second}) {
        auto registration = token->Register(cancelLinked);
        linked->_links.push_back(std::move(registration));
    }
    return linked;
}

} // namespace engine
