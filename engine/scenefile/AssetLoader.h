#pragma once

// Internal to engine/scenefile: configuration assets named by path from scene and asset files.

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/scenefile/ComponentRegistry.h"

namespace engine::scenefile::detail {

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

} // namespace engine::scenefile::detail
