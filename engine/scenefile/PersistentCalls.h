#pragma once

// Internal to engine/scenefile: the persistent calls of event fields, and the table that lets dumps
// and copies read a component's calls back.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scenefile/ComponentRegistry.h"

namespace engine::scenefile::detail {

struct PersistentCall {
    Ref<Component> Target;
    std::string Method;
    MethodInvoker Invoke;
};

// The calls of one event field; the event's one listener runs them in order.
struct CallList {
    std::vector<PersistentCall> Calls;
    void Run() const;
};

// Which component's field holds which call list, keyed by the component's instance id and the
// field's path ("/onClick").
class CallTable {
public:
    static void Record(uint64_t owner, const std::string& field, const std::shared_ptr<CallList>& calls);
    static std::shared_ptr<CallList> Find(uint64_t owner, const std::string& field);
};

} // namespace engine::scenefile::detail
