#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// Animation parameters without animations: triggers and booleans set by game code and read by a
// front-end that shows them (a front-end consumes the triggers it has shown). Setting parameters
// works the same on an inactive object; nothing is logged or lost.
class Animator : public Component {
public:
    struct TriggerState {
        std::string Name;
        bool Pending = false;     // fired and not yet consumed or reset
        int64_t FireCount = 0;    // how often it was fired in all
        double LastFiredAt = 0.0; // unscaled time of the last firing
    };

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // Whether the trigger is pending; a pending trigger is cleared by this call.
    bool ConsumeTrigger(std::string_view name);
    bool IsTriggerPending(std::string_view name) const;
    int64_t TriggerCount(std::string_view name) const;

    void SetBool(std::string_view name, bool value);
    // False for a parameter never set.
    bool GetBool(std::string_view name) const;

    const std::vector<TriggerState>& Triggers() const { return _triggers; }
    const std::vector<std::pair<std::string, bool>>& Bools() const { return _bools; }

private:
    TriggerState& Trigger(std::string_view name);
    const TriggerState* FindTrigger(std::string_view name) const;

    std::vector<TriggerState> _triggers;
    std::vector<std::pair<std::string, bool>> _bools;
};

} // namespace engine
