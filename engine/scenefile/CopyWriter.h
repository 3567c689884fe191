#pragma once

// Internal to engine/scenefile: the first half of a template copy. The original's fields are taken
// as they are (enumerations as numbers, infinities kept); what they refer to (objects, components,
// assets, persistent calls) goes into tables and the fields hold {"$ref": n}, {"$asset": n} and
// {"$call": n}, so the copy can be pointed at its own objects before CopyReader fills it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/scenefile/FieldVisitor.h"
#include "engine/scenefile/PersistentCalls.h"

namespace engine::scenefile::detail {

struct CopyTables {
    std::vector<Object*> Objects;
    std::vector<std::shared_ptr<void>> Assets;
    std::vector<PersistentCall> Calls;
};

class CopyWriter final : public FieldVisitor {
public:
    CopyWriter(CopyTables& tables, json::Tree& object, std::string fieldPath, uint64_t owner);

    bool Writes() const override { return false; }
    bool Visit(const FieldInfo& field, const FieldRef& value) override;

private:
    json::Tree Value(const std::string& fieldPath, const FieldRef& ref);
    json::Tree Entry(const char* table, std::size_t index);

    CopyTables& _tables;
    json::Tree& _object;
    std::string _fieldPath;
    uint64_t _owner;
};

} // namespace engine::scenefile::detail
