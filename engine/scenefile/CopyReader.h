#pragma once

// Internal to engine/scenefile: the second half of a template copy. Fills the copy's fields from
// what CopyWriter took from the original, the tables already pointed at the copy's own objects.

#include <cstdint>
#include <string>

#include "engine/json/Json.h"
#include "engine/scenefile/ComponentRegistry.h"
#include "engine/scenefile/CopyWriter.h"
#include "engine/scenefile/FieldVisitor.h"

namespace engine::scenefile::detail {

class CopyReader final : public FieldVisitor {
public:
    // `source` names the original in errors ("copy of 'Item'").
    CopyReader(const ComponentRegistry& registry, const CopyTables& tables, std::string source,
               const json::Tree& object, std::string fieldPath, uint64_t owner);

    bool Writes() const override { return true; }
    bool Visit(const FieldInfo& field, const FieldRef& value) override;

private:
    void Read(const json::Tree& value, const std::string& fieldPath, const FieldRef& ref);

    const ComponentRegistry& _registry;
    const CopyTables& _tables;
    std::string _source;
    const json::Tree& _object;
    std::string _fieldPath;
    uint64_t _owner;
};

} // namespace engine::scenefile::detail
