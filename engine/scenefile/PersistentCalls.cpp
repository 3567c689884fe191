/*
 * Runs the calls attached to an event field and remembers, in one process-wide table, which list
 * belongs to which component and field. The table holds weak pointers, so it never keeps a list
 * alive by itself.
 */
#include "engine/scenefile/PersistentCalls.h"

#include <map>
#include <utility>

#include "engine/core/Log.h"

namespace engine::scenefile::detail {

void CallList::Run() const {
    for (const PersistentCall& call : Calls) {
        // A lost target costs only its own call; the calls after it still run.
        if (Component* target = call.Target.getOrNull()) {
            call.Invoke(*target);
        } else {
            Log::Warning(
                Log::Format("A persistent call of '{0}' was skipped: its target is gone.", call.Method));
        }
    }
}

namespace {

struct CallEntry {
    std::weak_ptr<CallList> Calls;
};
std::map<std::pair<uint64_t, std::string>, CallEntry>& Calls() {
    static std::map<std::pair<uint64_t, std::string>, CallEntry> table;
    return table;
}

} // namespace

void CallTable::Record(uint64_t owner, const std::string& field, const std::shared_ptr<CallList>& calls) {
    auto& table = Calls();
    // Lists of removed components have expired; drop them as the table grows.
    for (auto it = table.begin(); it != table.end();) {
        it = it->second.Calls.expired() ? table.erase(it) : std::next(it);
    }
    // Recording the same owner and field again replaces the earlier list.
    table[{owner, field}] = CallEntry{calls};
}

// Returns null both for a field that was never recorded and for a list that has since expired.
std::shared_ptr<CallList> CallTable::Find(uint64_t owner, const std::string& field) {
    auto& table = Calls();
    auto it = table.find({owner, field});
    return it == table.end() ? nullptr : it->second.Calls.lock();
}

} // namespace engine::scenefile::detail
