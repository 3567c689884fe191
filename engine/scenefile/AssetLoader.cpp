/*
 * Turns an asset path found in a scene or asset file into a shared object, keeping each loaded
 * asset in a cache. Load checks the path, takes the cached asset or calls LoadFile, then converts
 * the result to the field's type on each call. An asset's fields can name further assets, so
 * LoadFile can re-enter itself through FieldReader and Load; _loading holds the paths still being
 * read and stops cycles. A process-wide table of weak pointers remembers where assets came from,
 * for KnownPath.
 */
#include "engine/scenefile/AssetLoader.h"

#include "engine/core/TypeName.h"
#include "engine/json/Node.h"
#include "engine/scenefile/FieldReader.h"
#include "engine/scenefile/JsonPointer.h"
#include "engine/scenefile/SceneFileError.h"

namespace engine::scenefile::detail {

namespace {

std::map<const void*, std::pair<std::weak_ptr<void>, std::string>>& AssetPaths() {
    static std::map<const void*, std::pair<std::weak_ptr<void>, std::string>> paths;
    return paths;
}

// Sweeps out the entries of freed assets before adding one, so the table does not keep growing
// over many loads.
void RememberPath(const std::shared_ptr<void>& asset, const std::string& path) {
    auto& paths = AssetPaths();
    for (auto it = paths.begin(); it != paths.end();) {
        it = it->second.first.expired() ? paths.erase(it) : std::next(it);
    }
    paths[asset.get()] = {asset, path};
}

// Refuses an empty path, a leading slash, any backslash, and "." or ".." as a part: "config/../x"
// splits into config, .. and x, and fails on the second.
bool IsSafeAssetPath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) {
        return false;
    }
    for (const auto& part : std::filesystem::path(path)) {
        if (part == ".." || part == ".") {
            return false;
        }
    }
    return true;
}

} // namespace

std::string AssetLoader::KnownPath(const void* asset) {
    auto& paths = AssetPaths();
    auto it = paths.find(asset);
    // The address of a freed asset can be reused by an unrelated object; the expired check keeps
    // that object from being given the old path.
    if (it == paths.end() || it->second.first.expired()) {
        return "";
    }
    return it->second.second;
}

std::shared_ptr<void> AssetLoader::Load(std::string_view assetPath, std::type_index fieldType,
                                        const std::string& fromFile, const std::string& fromPath) {
    std::string key(assetPath);
    if (!IsSafeAssetPath(key)) {
        throw SceneFileError(
            fromFile, fromPath,
            "\"" + key + "\" is not an asset path inside the content folder (like \"config/TrucksData\")");
    }
    auto cached = _cache.find(key);
    Loaded loaded = cached != _cache.end() ? cached->second : LoadFile(key, fieldType, fromFile, fromPath);
    // The cache is keyed by path alone, so a cached asset may be of a type this field cannot hold;
    // a null from Convert catches that.
    std::shared_ptr<void> converted = AssetRegistry::Convert(*loaded.Type, loaded.Asset, fieldType);
    if (!converted) {
        const auto* wanted = _registry.Assets().Find(fieldType);
        throw SceneFileError(fromFile, fromPath,
                             "\"" + key + "\" is a " + loaded.Type->Name + ", not a " +
                                 (wanted ? wanted->Name : TypeName(fieldType)));
    }
    return converted;
}

AssetLoader::Loaded AssetLoader::LoadFile(const std::string& assetPath, std::type_index fieldType,
                                          const std::string& fromFile, const std::string& fromPath) {
    std::filesystem::path file = _root / (assetPath + ".json");
    std::string fileName = file.string();
    // If a names b and b names a, the second request for a arrives while the first is unfinished,
    // and the error points at the field in b.
    if (_loading.contains(assetPath)) {
        throw SceneFileError(fromFile, fromPath, "\"" + assetPath + "\" refers back to itself");
    }
    if (!std::filesystem::exists(file)) {
        throw SceneFileError(fromFile, fromPath, "no asset file " + fileName);
    }
    json::Tree tree = ReadJsonFile(file);
    if (!tree.is_object()) {
        throw SceneFileError(fileName, "", std::string("expected an object, found ") + json::KindName(tree));
    }
    const AssetRegistry::AssetType* type = nullptr;
    if (auto named = tree.find("$type"); named != tree.end()) {
        if (!named->is_string()) {
            throw SceneFileError(fileName, "/$type", "expected an asset type name");
        }
        type = _registry.Assets().Find(named->get<std::string>());
        if (type == nullptr) {
            throw SceneFileError(fileName, "/$type",
                                 "unknown asset type \"" + named->get<std::string>() + "\"");
        }
    } else {
        // Without "$type", the first field to load the file decides its type.
        type = _registry.Assets().Find(fieldType);
        if (type == nullptr) {
            throw SceneFileError(fileName, "",
                                 "the file names no \"$type\" and " + TypeName(fieldType) +
                                     " is not a registered asset type");
        }
    }
    _loading.insert(assetPath);
    Loaded loaded{type, nullptr};
    try {
        if (type->FromJson) {
            try {
                loaded.Asset = type->FromJson(json::Node(tree));
            } catch (const json::ConversionError& error) {
                throw SceneFileError(fileName, JsonPathToPointer(error.Path()), error.Detail());
            }
        } else {
            loaded.Asset = type->Make();
            ReadContext context;
            context.File = fileName;
            context.Registry = &_registry;
            context.Assets = this;
            FieldReader reader(context, tree, 0);
            type->VisitFields(loaded.Asset.get(), reader);
            reader.WarnUnknown({"$type"});
        }
    } catch (...) {
        // Without this erase a failed load would leave the path marked, and the next attempt would
        // be reported as a cycle.
        _loading.erase(assetPath);
        throw;
    }
    _loading.erase(assetPath);
    RememberPath(loaded.Asset, assetPath);
    // Reached only on success, so a file that failed is read again when next asked for.
    _cache[assetPath] = loaded;
    return loaded;
}

} // namespace engine::scenefile::detail
