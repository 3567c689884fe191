#pragma once

// Internal to engine/scenefile: the visitor that reads fields from a scene or asset file, and the
// references and persistent calls it resolves once every object exists.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"
#include "engine/scenefile/ComponentRegistry.h"
#include "engine/scenefile/FieldVisitor.h"
#include "engine/scenefile/JsonPointer.h"
#include "engine/scenefile/SceneFileError.h"

namespace engine::scenefile::detail {

class AssetLoader;

// A reference or call list met while reading, resolved once every object exists.
struct Deferred {
    FieldRef Field;
    const json::Tree* Json = nullptr;
    std::string Path;
    uint64_t Owner = 0;
    std::string FieldPath;
};

struct ReadContext {
    std::string File;
    const ComponentRegistry* Registry = nullptr;
    AssetLoader* Assets = nullptr;
    // Scene files: objects by path (the first of equal paths). Asset files have none.
    const std::map<std::string, GameObject*, std::less<>>* Objects = nullptr;
    // Unknown members are reported once (by the first of the two passes over a scene file).
    bool Warn = true;
    // Where the value being read is in the file, and the path of the field it fills from the
    // component down (the key of its persistent calls: field names, never the older names).
    JsonPointer Pointer;
    JsonPointer FieldPointer;
    std::vector<Deferred> Pending;
};

// Throws SceneFileError naming the context's file and `path`.
[[noreturn]] void Fail(const ReadContext& context, const std::string& path, const std::string& detail);
[[noreturn]] void Expected(const ReadContext& context, const std::string& path, const std::string& what,
                           const json::Tree& value);

class FieldReader final : public FieldVisitor {
public:
    // Reads the object at the context's pointer, into fields at its field pointer.
    FieldReader(ReadContext& context, const json::Tree& object, uint64_t owner);

    bool Writes() const override { return true; }
    bool Visit(const FieldInfo& field, const FieldRef& value) override;
    // Warns about members no field took (except the reserved ones).
    void WarnUnknown(std::initializer_list<std::string_view> reserved) const;

    static void ReadValue(ReadContext& context, const json::Tree& value, uint64_t owner, const FieldRef& ref);

private:
    ReadContext& _context;
    const json::Tree& _object;
    uint64_t _owner;
    std::set<std::string, std::less<>> _used;
};

// Resolves every pending reference and call list of the context.
void ResolvePending(ReadContext& context);

// Reads a whole JSON file; throws SceneFileError for a missing or unparsable one.
json::Tree ReadJsonFile(const std::filesystem::path& file);

} // namespace engine::scenefile::detail
