#pragma once

// Internal to engine/scenefile: the visitor that writes fields as a file would hold them (dumps).

#include <cstdint>
#include <optional>
#include <string>

#include "engine/json/Json.h"
#include "engine/scenefile/ComponentRegistry.h"
#include "engine/scenefile/FieldVisitor.h"

namespace engine::scenefile::detail {

// "City/Factories/WoodFactory": the names from the root down.
std::string ObjectPath(const GameObject& object);

struct WriteContext {
    const ComponentRegistry* Registry = nullptr;
};

class FieldWriter final : public FieldVisitor {
public:
    FieldWriter(WriteContext& context, json::Tree& object, std::string fieldPath, uint64_t owner);

    bool Writes() const override { return false; }
    bool Visit(const FieldInfo& field, const FieldRef& value) override;

    static json::Tree WriteValue(WriteContext& context, const std::string& fieldPath, uint64_t owner,
                                 const FieldRef& ref);
    // The value of a field that holds plain data (numbers, text, vectors, colours; not enumerations),
    // as every writer writes it; nullopt for the other kinds.
    static std::optional<json::Tree> PlainValue(const FieldRef& ref);

private:
    WriteContext& _context;
    json::Tree& _object;
    std::string _fieldPath;
    uint64_t _owner;
};

} // namespace engine::scenefile::detail
