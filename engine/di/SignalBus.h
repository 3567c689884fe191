#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/di/ContainerError.h"

namespace engine::di {

// Identifies one subscription; a default handle is no subscription.
class SignalHandle {
public:
    SignalHandle() = default;
    bool Valid() const { return _id != 0; }
    friend bool operator==(const SignalHandle&, const SignalHandle&) = default;

private:
    friend class SignalBus;
    SignalHandle(uint64_t id, std::type_index signal) : _id(id), _signal(signal) {}
    uint64_t _id = 0;
    std::type_index _signal = typeid(void);
};

// Signals are plain records, declared once per bus. Fire calls, synchronously and in subscription
// order, the handlers subscribed when it began; a handler unsubscribed meanwhile is not called, one
// subscribed meanwhile waits for the next fire. Handlers may fire other signals. Nothing is kept
// for late subscribers. Using a signal that was not declared is a SignalError.
class SignalBus {
public:
    SignalBus() = default;
    SignalBus(const SignalBus&) = delete;
    SignalBus& operator=(const SignalBus&) = delete;

    template <class S> void DeclareSignal() { Declare(typeid(S)); }
    template <class S> bool IsDeclared() const { return _signals.contains(typeid(S)); }

    // A handler taking the signal (const S&) or nothing.
    template <class S, class F>
    requires(!std::is_member_function_pointer_v<std::decay_t<F>>) SignalHandle Subscribe(F&& handler) {
        return Add(typeid(S), NewSubscriber(Wrap<S>(std::forward<F>(handler))));
    }

    // A member function of an object, taking the signal or nothing; the pair (object, method) is the
    // handler's identity for Unsubscribe and may be subscribed only once per signal.
    template <class S, class O, class M>
    requires std::is_member_function_pointer_v<M> SignalHandle Subscribe(O& object, M method) {
        const void* identity = Identity(object);
        if (FindMember<S>(identity, method, "subscribe to")) {
            throw SignalError("Cannot subscribe to " + NameOf(typeid(S)) +
                              ": that handler is already subscribed");
        }
        auto call = Wrap<S>([&object, method](const S& signal) {
            if constexpr (std::is_invocable_v<M, O&, const S&>) {
                (object.*method)(signal);
            } else {
                static_assert(std::is_invocable_v<M, O&>, "a handler takes the signal or nothing");
                (object.*method)();
            }
        });
        auto key = std::make_shared<const M>(method);
        auto subscriber = NewSubscriber(std::move(call));
        subscriber->Object = identity;
        subscriber->MethodType = &typeid(M);
        subscriber->Method = std::move(key);
        return Add(typeid(S), std::move(subscriber));
    }

    // Removes the subscription of (object, method); false when there is none.
    template <class S, class O, class M>
    requires std::is_member_function_pointer_v<M>
    bool Unsubscribe(O& object, M method) {
        const Subscriber* found = FindMember<S>(Identity(object), method, "unsubscribe from");
        return found && Remove(typeid(S), found->Id);
    }

    // Removes a subscription by its handle; false when it is gone already.
    bool Unsubscribe(SignalHandle handle) { return handle.Valid() && Remove(handle._signal, handle._id); }

    template <class S> void Fire(const S& signal) { Dispatch(typeid(S), &signal); }
    template <class S> void Fire() {
        const S signal{};
        Dispatch(typeid(S), &signal);
    }

private:
    struct Subscriber {
        uint64_t Id = 0;
        std::function<void(const void*)> Call;
        // Identity of a member-function handler.
        const void* Object = nullptr;
        const std::type_info* MethodType = nullptr;
        std::shared_ptr<const void> Method;
        bool Removed = false;
    };
    using List = std::vector<std::shared_ptr<Subscriber>>;
    struct Declaration {
        std::string Name;
        // Replaced, never changed in place, so a fire in progress keeps its snapshot.
        std::shared_ptr<const List> Subscribers;
    };

    template <class S, class F> static std::function<void(const void*)> Wrap(F&& handler) {
        using H = std::decay_t<F>;
        if constexpr (std::is_invocable_v<H&, const S&>) {
            return [h = H(std::forward<F>(handler))](const void* signal) mutable {
                h(*static_cast<const S*>(signal));
            };
        } else {
            static_assert(std::is_invocable_v<H&>, "a handler takes the signal (const S&) or nothing");
            return [h = H(std::forward<F>(handler))](const void*) mutable {
                h();
            };
        }
    }

    // The same object seen through any of its bases gives the same identity.
    template <class O> static const void* Identity(O& object) {
        if constexpr (std::is_polymorphic_v<O>) {
            return dynamic_cast<const void*>(&object);
        } else {
            return static_cast<const void*>(&object);
        }
    }

    template <class S, class M>
    const Subscriber* FindMember(const void* object, M method, const char* action) {
        const Declaration& declaration = Get(typeid(S), action);
        if (!declaration.Subscribers) {
            return nullptr;
        }
        for (const auto& subscriber : *declaration.Subscribers) {
            if (subscriber->Object == object && *subscriber->MethodType == typeid(M) &&
                *static_cast<const M*>(subscriber->Method.get()) == method) {
                return subscriber.get();
            }
        }
        return nullptr;
    }

    static std::string NameOf(std::type_index signal);
    std::shared_ptr<Subscriber> NewSubscriber(std::function<void(const void*)> call);
    void Declare(std::type_index signal);
    Declaration& Get(std::type_index signal, const char* action);
    SignalHandle Add(std::type_index signal, std::shared_ptr<Subscriber> subscriber);
    bool Remove(std::type_index signal, uint64_t id);
    void Dispatch(std::type_index signal, const void* payload);

    std::unordered_map<std::type_index, Declaration> _signals;
    uint64_t _lastId = 0;
};

} // namespace engine::di
