#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/async/Subscription.h"
#include "engine/core/Cancellation.h"

namespace engine::async {

// A value that tells its subscribers about every assignment, synchronously and before the
// assignment returns, also when the value is unchanged. A new subscriber is called at once with
// the current value. Subscribing, disposing (itself or others) and assigning are allowed from
// inside a notification: a subscriber added during one is called only by its own Subscribe; an
// assignment made during one notifies everyone with the newer value, and the older notification
// stops there, so every subscriber's last call carries the current value.
template <class T> class ObservableValue {
public:
    using Handler = std::function<void(const T&)>;

    explicit ObservableValue(T initial = T{}) : _state(std::make_shared<State>()) {
        _state->Value = std::move(initial);
    }
    ObservableValue(const ObservableValue&) = delete;
    ObservableValue& operator=(const ObservableValue&) = delete;

    const T& Value() const { return _state->Value; }
    void SetValue(T value) {
        auto state = _state; // a subscriber may destroy this object
        state->Value = std::move(value);
        const uint64_t version = ++state->Version;
        NotifyingScope scope(*state);
        const size_t count = state->Entries.size();
        for (size_t i = 0; i < count && state->Version == version; ++i) {
            std::shared_ptr<Entry> entry = state->Entries[i];
            if (entry->Alive) {
                entry->Callback(state->Value);
            }
        }
    }
    ObservableValue& operator=(T value) {
        SetValue(std::move(value));
        return *this;
    }

    // Called at once with the current value, then on every assignment until disposed.
    Subscription Subscribe(Handler handler) {
        auto entry = Add(std::move(handler));
        Subscription subscription(std::weak_ptr<void>(_state), entry->Id, &DisposeEntry);
        Notify(entry);
        return subscription;
    }
    // As above, ended when the token is cancelled (or the value is destroyed) instead of by a
    // handle. Nothing happens when the token is already cancelled.
    void Subscribe(Handler handler, const CancellationToken& token) {
        if (token.IsCancellationRequested()) {
            return;
        }
        auto entry = Add(std::move(handler));
        if (token.CanBeCanceled()) {
            std::weak_ptr<State> weak = _state;
            uint64_t id = entry->Id;
            entry->Registration = token.Register([weak, id] {
                if (auto state = weak.lock()) {
                    state->Remove(id);
                }
            });
        }
        Notify(entry);
    }

    size_t SubscriberCount() const {
        size_t count = 0;
        for (const auto& entry : _state->Entries) {
            count += entry->Alive ? 1 : 0;
        }
        return count;
    }

private:
    struct Entry {
        uint64_t Id = 0;
        bool Alive = true;
        Handler Callback;
        CancellationRegistration Registration;
    };
    struct State {
        T Value{};
        uint64_t Version = 0;
        uint64_t LastId = 0;
        int Depth = 0;
        bool HasDead = false;
        // A disposed entry keeps its handler until it leaves the list: the handler may be the
        // one running now.
        std::vector<std::shared_ptr<Entry>> Entries;

        void Remove(uint64_t id) {
            for (auto& entry : Entries) {
                if (entry->Id == id && entry->Alive) {
                    entry->Alive = false;
                    HasDead = true;
                }
            }
            Prune();
        }
        // Dead entries leave the list only outside notifications, so indices stay valid there.
        void Prune() {
            if (Depth > 0 || !HasDead) {
                return;
            }
            HasDead = false;
            std::vector<std::shared_ptr<Entry>> removed;
            for (auto it = Entries.begin(); it != Entries.end();) {
                if ((*it)->Alive) {
                    ++it;
                } else {
                    removed.push_back(std::move(*it));
                    it = Entries.erase(it);
                }
            }
            // Freed once the list is consistent: a handler's captures may reach back into it.
        }
    };
    struct NotifyingScope {
        explicit NotifyingScope(State& state) : Owner(state) { ++Owner.Depth; }
        ~NotifyingScope() {
            --Owner.Depth;
            Owner.Prune();
        }
        NotifyingScope(const NotifyingScope&) = delete;
        NotifyingScope& operator=(const NotifyingScope&) = delete;
        State& Owner;
    };

    std::shared_ptr<Entry> Add(Handler handler) {
        auto entry = std::make_shared<Entry>();
        entry->Id = ++_state->LastId;
        entry->Callback = std::move(handler);
        _state->Entries.push_back(entry);
        return entry;
    }
    void Notify(const std::shared_ptr<Entry>& entry) {
        auto state = _state;
        NotifyingScope scope(*state);
        if (entry->Alive) {
            entry->Callback(state->Value);
        }
    }
    static void DisposeEntry(const std::shared_ptr<void>& state, uint64_t id) {
        static_cast<State*>(state.get())->Remove(id);
    }

    std::shared_ptr<State> _state;
};

using ObservableLong = ObservableValue<int64_t>;

} // namespace engine::async
