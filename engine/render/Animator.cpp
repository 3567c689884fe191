/*
 * Keeps named triggers and booleans in two vectors, searched linearly by name. Firing marks a
 * trigger pending and updates its count and time; consuming or resetting clears only the pending
 * mark. Two firings before one consume therefore read as a single pending trigger, while
 * TriggerCount still says 2.
 */
#include "engine/render/Animator.h"

#include "engine/core/Time.h"

namespace engine {

// Adds the entry on first use. The reference points into the vector, so a later call that adds
// another name may invalidate it.
Animator::TriggerState& Animator::Trigger(std::string_view name) {
    for (auto& trigger : _triggers) {
        if (trigger.Name == name) {
            return trigger;
        }
    }
    _triggers.push_back(TriggerState{std::string(name)});
    return _triggers.back();
}

const Animator::TriggerState* Animator::FindTrigger(std::string_view name) const {
    for (const auto& trigger : _triggers) {
        if (trigger.Name == name) {
            return &trigger;
        }
    }
    return nullptr;
}

void Animator::SetTrigger(std::string_view name) {
    TriggerState& trigger = Trigger(name);
    trigger.Pending = true;
    ++trigger.FireCount;
    trigger.LastFiredAt = Time::UnscaledTimeSinceStart();
}

void Animator::ResetTrigger(std::string_view name) {
    // Goes through Trigger, so resetting an unknown name also lists it in Triggers(), with a count
    // of 0.
    Trigger(name).Pending = false;
}

bool Animator::ConsumeTrigger(std::string_view name) {
    for (auto& trigger : _triggers) {
        if (trigger.Name == name) {
            bool pending = trigger.Pending;
            trigger.Pending = false;
            return pending;
        }
    }
    // Unlike a reset, consuming an unknown name adds nothing.
    return false;
}

bool Animator::IsTriggerPending(std::string_view name) const {
    const TriggerState* trigger = FindTrigger(name);
    return trigger != nullptr && trigger->Pending;
}

int64_t Animator::TriggerCount(std::string_view name) const {
    const TriggerState* trigger = FindTrigger(name);
    return trigger != nullptr ? trigger->FireCount : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    for (auto& entry : _bools) {
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    }
    _bools.emplace_back(std::string(name), value);
}

bool Animator::GetBool(std::string_view name) const {
    for (const auto& entry : _bools) {
        if (entry.first == name) {
            return entry.second;
        }
    }
    return false;
}

} // namespace engine
