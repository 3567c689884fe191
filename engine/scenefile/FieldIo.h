#pragma once

// Internal to engine/scenefile: the visitors that read fields from JSON and write them to JSON
// (dumps and template copies), the asset loader and the table of persistent calls.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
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

// "$.Entries[2].WoodMin" (the json module's paths) -> "/Entries/2/WoodMin".
std::string JsonPathToPointer(std::string_view path);
// "City/Factories/WoodFactory": the names from the root down.
std::string ObjectPath(const GameObject& object);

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

// Which component's field holds which call list, so dumps and copies can read the calls back.
class CallTable {
public:
    static void Record(uint64_t owner, const std::string& field, const std::shared_ptr<CallList>& calls);
    static std::shared_ptr<CallList> Find(uint64_t owner, const std::string& field);
};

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
    // Scene files: objects by path (the first of equal paths).
    const std::map<std::string, GameObject*, std::less<>>* Objects = nullptr;
    // Template copies: what {"$ref": n}, {"$asset": n} and {"$call": n} stand for (already remapped).
    bool Copy = false;
    // Unknown members are reported once (by the first of the two passes over a scene file).
    bool Warn = true;
    std::vector<Object*> CopyObjects;
    std::vector<std::shared_ptr<void>> CopyAssets;
    std::vector<PersistentCall> CopyCalls;
    std::vector<Deferred> Pending;
};

class FieldReader final : public FieldVisitor {
public:
    FieldReader(ReadContext& context, const json::Tree& object, std::string path, std::string fieldPath,
                uint64_t owner);

    bool Writes() const override { return true; }
    bool Visit(const FieldInfo& field, const FieldRef& value) override;
    // Warns about members no field took (except the reserved ones).
    void WarnUnknown(std::initializer_list<std::string_view> reserved) const;

    static void ReadValue(ReadContext& context, const json::Tree& value, const std::string& path,
                          const std::string& fieldPath, uint64_t owner, const FieldRef& ref);

private:
    ReadContext& _context;
    const json::Tree& _object;
    std::string _path;
    std::string _fieldPath;
    uint64_t _owner;
    std::set<std::string, std::less<>> _used;
};

// Resolves every pending reference and call list of the context.
void ResolvePending(ReadContext& context);

struct WriteContext {
    const ComponentRegistry* Registry = nullptr;
    // Copies write tables (below) instead of paths.
    bool Copy = false;
    std::vector<Object*> Objects;
    std::vector<std::shared_ptr<void>> Assets;
    std::vector<PersistentCall> Calls;
};

class FieldWriter final : public FieldVisitor {
public:
    FieldWriter(WriteContext& context, json::Tree& object, std::string fieldPath, uint64_t owner);

    bool Writes() const override { return false; }
    bool Visit(const FieldInfo& field, const FieldRef& value) override;

    static json::Tree WriteValue(WriteContext& context, const std::string& fieldPath, uint64_t owner,
                                 const FieldRef& ref);

private:
    WriteContext& _context;
    json::Tree& _object;
    std::string _fieldPath;
    uint64_t _owner;
};

// Loads configuration assets by path ("config/TrucksData" is <root>/config/TrucksData.json), each
// file once per loader.
class AssetLoader {
public:
    AssetLoader(const ComponentRegistry& registry, std::filesystem::path root)
        : _registry(registry), _root(std::move(root)) {}

    // The asset as a pointer of fieldType; throws SceneFileError naming the asset file, or the
    // referring file and path when the reference itself is wrong.
    std::shared_ptr<void> Load(std::string_view assetPath, std::type_index fieldType,
                               const std::string& fromFile, const std::string& fromPath);

    // The path an asset was loaded from, or "" (dumps).
    static std::string KnownPath(const void* asset);

private:
    struct Loaded {
        const AssetRegistry::AssetType* Type = nullptr;
        std::shared_ptr<void> Asset;
    };

    Loaded LoadFile(const std::string& assetPath, std::type_index fieldType, const std::string& fromFile,
                    const std::string& fromPath);

    const ComponentRegistry& _registry;
    std::filesystem::path _root;
    std::map<std::string, Loaded, std::less<>> _cache;
    std::set<std::string, std::less<>> _loading;
};

// Reads a whole JSON file; throws SceneFileError for a missing or unparsable one.
json::Tree ReadJsonFile(const std::filesystem::path& file);

} // namespace engine::scenefile::detail
