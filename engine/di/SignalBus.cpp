/*
 * Keeps the subscriber lists behind the typed templates, with each signal reduced to its type
 * index and each payload to an untyped pointer. Add and Remove publish a fresh copy of a list,
 * while Dispatch walks the one it took at the start. The copies share their Subscriber objects,
 * which is how a removal reaches a dispatch in progress.
 */
#include "engine/di/SignalBus.h"

#include "engine/di/TypeName.h"

namespace engine::di {

std::string SignalBus::NameOf(std::type_index signal) {
    return TypeName(signal);
}

std::shared_ptr<SignalBus::Subscriber> SignalBus::NewSubscriber(std::function<void(const void*)> call) {
    auto subscriber = std::make_shared<Subscriber>();
    // Ids start at 1, because a handle with id 0 counts as no subscription.
    subscriber->Id = ++_lastId;
    subscriber->Call = std::move(call);
    return subscriber;
}

void SignalBus::Declare(std::type_index signal) {
    auto [it, added] = _signals.try_emplace(signal);
    if (!added) {
        throw SignalError("Cannot declare " + NameOf(signal) + ": it is already declared");
    }
    it->second.Name = NameOf(signal);
}

SignalBus::Declaration& SignalBus::Get(std::type_index signal, const char* action) {
    auto it = _signals.find(signal);
    if (it == _signals.end()) {
        throw SignalError(std::string("Cannot ") + action + " signal " + NameOf(signal) +
                          ": it is not declared on this signal bus");
    }
    return it->second;
}

SignalHandle SignalBus::Add(std::type_index signal, std::shared_ptr<Subscriber> subscriber) {
    Declaration& declaration = Get(signal, "subscribe to");
    auto next = std::make_shared<List>(declaration.Subscribers ? *declaration.Subscribers : List{});
    // The id must be read before the next line moves the subscriber away.
    SignalHandle handle(subscriber->Id, signal);
    next->push_back(std::move(subscriber));
    declaration.Subscribers = std::move(next);
    return handle;
}

bool SignalBus::Remove(std::type_index signal, uint64_t id) {
    auto it = _signals.find(signal);
    if (it == _signals.end() || !it->second.Subscribers) {
        return false;
    }
    const List& current = *it->second.Subscribers;
    for (size_t i = 0; i < current.size(); ++i) {
        if (current[i]->Id == id) {
            // The flag serves snapshots already being walked: if A and B are subscribed and A
            // removes B, B is still in that list but is skipped.
            current[i]->Removed = true;
            auto next = std::make_shared<List>(current);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            // This may free the list that `current` refers to, so `current` must not be used
            // afterwards.
            it->second.Subscribers = next->empty() ? nullptr : std::move(next);
            return true;
        }
    }
    return false;
}

void SignalBus::Dispatch(std::type_index signal, const void* payload) {
    std::shared_ptr<const List> snapshot = Get(signal, "fire").Subscribers;
    if (!snapshot) {
        return;
    }
    // An exception from a handler leaves the loop and reaches the caller of Fire, and the later
    // handlers are not called.
    for (const auto& subscriber : *snapshot) {
        if (!subscriber->Removed) {
            subscriber->Call(payload);
        }
    }
}

} // namespace engine::di
